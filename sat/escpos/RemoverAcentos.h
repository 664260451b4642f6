#pragma once
// Plain-ASCII form of UTF-8 text for printers without a code page: accented Latin letters lose
// their accents, anything else outside printable ASCII (bar CR, LF and backspace) becomes a blank.

#include <string>
#include <string_view>

namespace sat {

std::string RemoverAcentos(std::string_view texto);

}  // namespace sat
