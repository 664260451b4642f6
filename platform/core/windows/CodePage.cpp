#include "platform/core/CodePage.h"

#include <windows.h>

#include <string>

#include "platform/core/Utf8.h"

namespace platform {
namespace {

UINT WindowsPage(CodePage page) {
    switch (page) {
        case CodePage::Utf8:
            return CP_UTF8;
        case CodePage::Cp437:
            return 437;
        case CodePage::Cp850:
            return 850;
        case CodePage::Cp852:
            return 852;
        case CodePage::Cp860:
            return 860;
        case CodePage::Cp1252:
            return 1252;
    }
    return CP_UTF8;
}

// Every page here keeps the 7-bit range as ASCII: such text needs no converter.
bool IsAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

std::string SanitizeUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const utf8::Utf8Char c = utf8::NextChar(bytes, i);
        if (c.valid) {
            out.append(bytes.substr(i, c.length));
        } else {
            utf8::AppendChar(0xFFFD, out);
        }
        i += c.valid ? c.length : 1;
    }
    return out;
}

// What a page without the character prints instead: the readable stand-ins of the punctuation
// that Portuguese texts carry, then the letter without its accent; empty when there is none.
std::string Transliteration(char32_t code) {
    switch (code) {
        case U'€':
            return "EUR";
        case U'‘':
        case U'’':
        case U'‚':
            return "'";
        case U'“':
        case U'”':
        case U'„':
            return "\"";
        case U'–':
        case U'—':
            return "-";
        case U'…':
            return "...";
        case U'•':
            return "o";
        case U'ª':
            return "a";
        case U'º':
        case U'°':
            return "o";
        default:
            break;
    }
    const char letter = utf8::BaseLetter(code);
    return letter != 0 ? std::string(1, letter) : std::string();
}

// One character in `page`; empty when the page has no byte for it.
std::string OneCharacter(char32_t code, UINT page) {
    wchar_t units[2];
    int count = 1;
    if (code >= 0x10000) {
        units[0] = static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
        units[1] = static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        count = 2;
    } else {
        units[0] = static_cast<wchar_t>(code);
    }
    char bytes[8];
    BOOL usedDefault = FALSE;
    // No best fit: Windows would turn a missing character into a look-alike of its own choosing.
    const int length =
        WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, units, count, bytes, sizeof bytes, "?", &usedDefault);
    if (length <= 0 || usedDefault) return {};
    return std::string(bytes, static_cast<std::size_t>(length));
}

}  // namespace

std::string FromUtf8(std::string_view utf8, CodePage page) {
    if (IsAscii(utf8)) return std::string(utf8);
    if (page == CodePage::Utf8) return SanitizeUtf8(utf8);
    const UINT windowsPage = WindowsPage(page);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const utf8::Utf8Char c = utf8::NextChar(utf8, i);
        i += c.valid ? c.length : 1;
        if (!c.valid) {
            out += '?';
        } else if (c.code < 0x80) {
            out += static_cast<char>(c.code);
        } else if (std::string bytes = OneCharacter(c.code, windowsPage); !bytes.empty()) {
            out += bytes;
        } else if (std::string stand_in = Transliteration(c.code); !stand_in.empty()) {
            out += stand_in;
        } else {
            out += '?';
        }
    }
    return out;
}

std::string ToUtf8(std::string_view bytes, CodePage page) {
    if (IsAscii(bytes)) return std::string(bytes);
    if (page == CodePage::Utf8) return SanitizeUtf8(bytes);
    // The single-byte pages give every byte a character (Windows-1252's five undefined bytes
    // become the control characters of the same number).
    const int size = static_cast<int>(bytes.size());
    const UINT windowsPage = WindowsPage(page);
    const int length = MultiByteToWideChar(windowsPage, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    if (length > 0) MultiByteToWideChar(windowsPage, 0, bytes.data(), size, wide.data(), length);
    std::string out;
    out.reserve(wide.size() * 2);
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t code = static_cast<char16_t>(wide[i]);
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < wide.size()) {
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<char16_t>(wide[i + 1]) - 0xDC00);
            ++i;
        }
        utf8::AppendChar(code, out);
    }
    return out;
}

}  // namespace platform
