/*
 * Implements the trimming, digit, zero-padding and ASCII letter-case routines. Trim runs the
 * header's TrimWhere loop with IsBlankOrControl, and TrimLeft and TrimRight apply the same test
 * from one end only. The views these functions return point into the caller's text, so they live
 * only as long as it does.
 */
#include "platform/core/Text.h"

#include <algorithm>

#include "platform/core/Utf8.h"

namespace platform {

bool IsBlankOrControl(char c) {
    // The cast to unsigned char stops bytes 0x80 and above, such as UTF-8 lead or continuation
    // bytes and code-page letters, from being treated as blanks; as a signed char they would be
    // negative and pass the test.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view Trim(std::string_view text) {
    return TrimWhere(text, IsBlankOrControl);
}

std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
    return text;
}

std::string Trimmed(std::string_view text) {
    return std::string(Trim(text));
}

std::string_view TrimBlanksAndTabs(std::string_view text) {
    return TrimWhere(text, [](char c) { return c == ' ' || c == '\t'; });
}

std::string DigitsOnly(std::string_view text) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') digits += c;
    }
    return digits;
}

bool AllDigits(std::string_view text) {
    // An empty text is not taken as a number, so "" never passes as digits.
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::string PadLeftZeros(std::string_view text, std::size_t width) {
    // The width counts code points, not bytes: "ção" is 5 bytes but 3 characters, so with width 5
    // it gets two zeros and becomes "00ção".
    const std::size_t length = utf8::CountChars(text);
    std::string out;
    if (length < width) out.assign(width - length, '0');
    out.append(text);
    return out;
}

std::string AsciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiUpper(c);
    return out;
}

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because three-iterator std::equal reads b only for a's length.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

bool LessNoCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return AsciiUpper(x) < AsciiUpper(y); });
}

}  // namespace platform
