#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Internal to data/util: walking UTF-8 text character by character. A byte
// that starts no valid sequence counts as one character whose code is the
// byte itself, so nothing is ever skipped.
namespace util::detail {

struct Utf8Char {
    char32_t code = 0;
    std::size_t length = 0;  // bytes taken from the text
    bool valid = true;
};

Utf8Char NextChar(std::string_view text, std::size_t at);
void AppendChar(char32_t code, std::string& out);
std::size_t CountChars(std::string_view text);
// The first `count` characters of `text`.
std::string_view FirstChars(std::string_view text, std::size_t count);

}  // namespace util::detail
