#include "platform/core/Text.h"

#include "platform/core/Utf8.h"

namespace platform {

bool IsBlankOrControl(char c) {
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
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::string PadLeftZeros(std::string_view text, std::size_t width) {
    const std::size_t length = utf8::CountChars(text);
    std::string out;
    if (length < width) out.assign(width - length, '0');
    out.append(text);
    return out;
}

}  // namespace platform
