/*
 * Decodes and encodes UTF-8 one code point at a time. NextChar is the single decoder, and
 * CountChars and FirstChars step through text with it. AppendChar writes a code point back out. A
 * byte that starts no valid sequence comes back as a one-byte invalid character, so every walk
 * advances.
 */
#include "platform/core/Utf8.h"

namespace utf8 {

Utf8Char NextChar(std::string_view text, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + at;
    // Callers must pass at < text.size(), because p[0] is read without a check.
    const std::size_t available = text.size() - at;
    const unsigned char lead = p[0];
    Utf8Char c;
    if (lead < 0x80) {
        c.code = lead;
        c.length = 1;
        return c;
    }
    std::size_t length = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    }
    // A length of 0 means the lead was a continuation byte (0x80–0xBF) or 0xF8–0xFF, and length <=
    // available rejects a sequence cut off at the end.
    bool ok = length > 0 && length <= available;
    for (std::size_t i = 1; ok && i < length; ++i) {
        ok = (p[i] & 0xC0) == 0x80;
        code = (code << 6) | (p[i] & 0x3F);
    }
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMinimum rejects overlong forms; for example, C0 80 decodes to 0, below 0x80 for two bytes,
    // so it is invalid. Surrogates and codes above 0x10FFFF are rejected too.
    if (ok) ok = code >= kMinimum[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    // Only the lead byte is consumed on failure, so the byte after it is decoded afresh.
    if (!ok) return Utf8Char{lead, 1, false};
    return Utf8Char{code, length, true};
}

// Encodes by range; for example, 0xE9 is below 0x800, so it becomes 0xC0|3 = C3 and then 0x80|0x29
// = A9.
void AppendChar(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::size_t CountChars(std::string_view text) {
    std::size_t count = 0;
    // Each step takes at least one byte, so an invalid byte counts as one character and the loop
    // always ends.
    for (std::size_t i = 0; i < text.size(); i += NextChar(text, i).length) ++count;
    return count;
}

std::string_view FirstChars(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    // Stops early when the text has fewer than count characters, and never splits a multibyte
    // sequence.
    for (std::size_t n = 0; n < count && i < text.size(); ++n) i += NextChar(text, i).length;
    return text.substr(0, i);
}

// Anything outside these ranges yields 0, such as 0xC5, 0xD8, 0xDD and 0xFD–0xFF.
char BaseLetter(char32_t c) {
    if (c >= 0xC0 && c <= 0xC4) return 'A';
    if (c == 0xC7) return 'C';
    if (c >= 0xC8 && c <= 0xCB) return 'E';
    if (c >= 0xCC && c <= 0xCF) return 'I';
    if (c == 0xD1) return 'N';
    if (c >= 0xD2 && c <= 0xD6) return 'O';
    if (c >= 0xD9 && c <= 0xDC) return 'U';
    if (c >= 0xE0 && c <= 0xE4) return 'a';
    if (c == 0xE7) return 'c';
    if (c >= 0xE8 && c <= 0xEB) return 'e';
    if (c >= 0xEC && c <= 0xEF) return 'i';
    if (c == 0xF1) return 'n';
    if (c >= 0xF2 && c <= 0xF6) return 'o';
    if (c >= 0xF9 && c <= 0xFC) return 'u';
    return 0;
}

}  // namespace utf8
