#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Walking UTF-8 text character by character. A byte that starts no valid
// sequence counts as one character whose code is the byte itself (marked not
// valid), so nothing is ever skipped; each caller decides what such a byte means.
namespace utf8 {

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

// The unaccented ASCII letter of an accented Latin-1 letter (U+00C0 to U+00FF:
// À-Ä, Ç, È-Ë, Ì-Ï, Ñ, Ò-Ö, Ù-Ü and their lower-case forms), or 0.
char BaseLetter(char32_t code);

}  // namespace utf8
