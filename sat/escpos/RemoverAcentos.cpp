#include "sat/escpos/RemoverAcentos.h"

#include "platform/core/Utf8.h"

namespace sat {

std::string RemoverAcentos(std::string_view texto) {
    std::string out;
    out.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size();) {
        const utf8::Utf8Char lido = utf8::NextChar(texto, i);
        i += lido.length;
        // A malformed byte prints as a blank, like any character the printer lacks.
        const char32_t c = lido.valid ? lido.code : 0xFFFD;
        if ((c >= 32 && c <= 126) || c == '\r' || c == '\n' || c == '\b') {
            out += static_cast<char>(c);
        } else if (char base = utf8::BaseLetter(c); base != 0) {
            out += base;
        } else {
            out += ' ';
        }
    }
    return out;
}

}  // namespace sat
