// Answers in the ER SAT layout: fields joined by "|". Texts are plain ASCII so that any code-page
// setting of the caller reads them alike.
#pragma once

#include <initializer_list>
#include <string>

namespace satemu {

std::string JoinFields(std::initializer_list<std::string> fields);

// session|code|message|SEFAZ code|SEFAZ message, the layout of a refusal and of simple successes.
std::string SimpleAnswer(int session, const std::string& code, const std::string& message);

// A field may not carry "|" nor line breaks: they would shift the caller's field positions.
std::string CleanField(std::string text);

}  // namespace satemu
