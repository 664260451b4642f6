/*
 * Text helpers that count and cut by UTF-8 characters rather than bytes, so a multibyte character
 * is never split. They cover padding with zeros, spaces or '?', replacing one character, a
 * byte-wise XOR coding and removing '&' shortcut marks. They also read an integer from a
 * slash-separated field and check a 13-digit GTIN's check digit.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "data/util/Library.h"
#include "platform/core/Text.h"
#include "platform/core/Utf8.h"

namespace util {

using utf8::AppendChar;
using utf8::CountChars;
using utf8::FirstChars;
using utf8::NextChar;

namespace {

// Width counts characters, not bytes. A text already at least `width` long, or a width of zero or
// less, comes back unchanged and is never cut.
std::string PadTo(std::string_view text, int width, char pad, bool front) {
    const std::size_t length = CountChars(text);
    const std::size_t missing =
        width > 0 && length < static_cast<std::size_t>(width) ? static_cast<std::size_t>(width) - length : 0;
    std::string out;
    if (front) out.append(missing, pad);
    out.append(text);
    if (!front) out.append(missing, pad);
    return out;
}

}  // namespace

std::string CompletaZeros(std::string_view text, int width) {
    return platform::PadLeftZeros(platform::Trim(text), width > 0 ? static_cast<std::size_t>(width) : 0);
}

std::string SubstituiCaractere(std::string_view text, std::string_view oldChar, std::string_view newText) {
    // Replacement happens only when oldChar is exactly one character. An empty or multi-character
    // oldChar returns the text as it is.
    const bool oneChar = !oldChar.empty() && NextChar(oldChar, 0).length == oldChar.size();
    if (!oneChar) return std::string(text);
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = NextChar(text, i).length;
        const std::string_view current = text.substr(i, length);
        if (current == oldChar) {
            out.append(newText);
        } else {
            out.append(current);
        }
        i += length;
    }
    return out;
}

std::string CodificaTexto(std::string_view text, unsigned char key) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const utf8::Utf8Char c = NextChar(text, i);
        // Only the low byte of each character's code is XORed with the key, and the result is
        // appended as one character.
        AppendChar((c.code & 0xFF) ^ key, out);
        i += c.length;
    }
    return out;
}

std::string CompletaEspacos(std::string_view text, int side, int width) {
    // A side of 0 pads in front, which right-aligns the text; any other side pads after it.
    return PadTo(text, width, ' ', side == 0);
}

std::string AjustaTamanho(std::string_view text, int n) {
    if (n <= 0) return {};
    return PadTo(FirstChars(text, static_cast<std::size_t>(n)), n, '?', false);
}

std::string RemoveAtalho(std::string_view caption) {
    if (caption.empty()) return {};
    std::string out;
    const std::string_view first = caption.substr(0, NextChar(caption, 0).length);
    if (first != "&") out.append(first);
    for (char c : caption) {
        if (c != '&') out += c;
    }
    return out;
}

int CampoSeparadoPorBarra(int n, std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = text.find('/', start);
        fields.push_back(
            text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // An n below 1 picks the first field, and an n beyond the field count picks the last one. For
    // "1/ 2 /x", n 2 gives 2 after trimming, while n 9 picks "x" and throws.
    const std::size_t index = n < 1 ? 0 : std::min(static_cast<std::size_t>(n - 1), fields.size() - 1);
    const std::string field(platform::Trim(fields[index]));
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(field, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // The whole trimmed field must convert. An empty field, "12a", or a number beyond int's range
    // (stoi throws and used is set to 0) throws invalid_argument naming the 1-based field.
    if (field.empty() || used != field.size()) {
        throw std::invalid_argument("o campo " + std::to_string(index + 1) + " de \"" + std::string(text) +
                                    "\" não é um número inteiro");
    }
    return value;
}

bool GTINValido(std::string_view code) {
    if (code.size() != 13) return false;
    int sum = 0;
    for (std::size_t i = 0; i < 13; ++i) {
        if (code[i] < '0' || code[i] > '9') return false;
        // The first twelve digits are weighted 1, 3, 1, 3 and so on. The thirteenth must be the
        // digit that brings the sum up to the next multiple of ten: a sum of 89 wants 1, and a sum
        // of 90 wants 0.
        if (i < 12) sum += (code[i] - '0') * (i % 2 == 0 ? 1 : 3);
    }
    return (10 - sum % 10) % 10 == code[12] - '0';
}

}  // namespace util
