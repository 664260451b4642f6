#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The small text routines every layer needs: trimming, digits, zero padding, letter case. Texts are UTF-8 or
// an 8-bit code page; the blanks and digits looked at are all ASCII, so a multibyte character is
// never split. Each behaviour has one home here; the named variants differ on purpose.
namespace platform {

// Blanks and control characters (codes 0 to 32): what the Windows suite's Trim takes off, and
// what "trimmed" means for every file, field and answer of this program.
bool IsBlankOrControl(char c);
std::string_view Trim(std::string_view text);
std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);
// Trim as a text of its own, for lines built by concatenation and values kept past `text`.
std::string Trimmed(std::string_view text);

// Only blanks and tabs: a number read from text may stand between them, but a line break or
// another control character around it makes the text no number at all.
std::string_view TrimBlanksAndTabs(std::string_view text);

// The one trimming loop, for a file format that has its own idea of a blank (INI files, SQL scripts).
template <typename IsBlank>
std::string_view TrimWhere(std::string_view text, IsBlank isBlank) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The characters "0" to "9" of `text`, in order.
std::string DigitsOnly(std::string_view text);
// True when `text` is not empty and holds nothing but "0" to "9".
bool AllDigits(std::string_view text);

// `text` with "0" in front up to `width` characters (code points, not bytes); a text already at
// least that long is returned whole, never cut. Nothing is trimmed first.
std::string PadLeftZeros(std::string_view text, std::size_t width);

// Letter case of "a" to "z" only. Every other byte, a part of a multibyte character or an 8-bit
// code page's letter alike, stays as it is, whatever locale the process runs under: names,
// tags and keywords compared this way are ASCII, and the Windows side compares them the same.
constexpr char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string AsciiUpper(std::string_view text);
std::string AsciiLower(std::string_view text);
// Equal apart from the case of ASCII letters.
bool EqualsNoCase(std::string_view a, std::string_view b);
// Ordered by the upper-cased bytes, the order NTFS keeps a folder's names in: "ab" comes before
// "A_B" ('B' < '_'), where a byte order would put it after ('_' < 'b').
bool LessNoCase(std::string_view a, std::string_view b);

}  // namespace platform
