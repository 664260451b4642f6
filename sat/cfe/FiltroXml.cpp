#include "sat/cfe/FiltroXml.h"

#include <cstdint>

#include "sat/cfe/CFeTexto.h"

namespace cfe {
namespace {

// Code points that Windows-1252 places at 0x80-0x9F.
bool NoCp1252Alto(char32_t c) {
    switch (c) {
        case 0x20AC: case 0x201A: case 0x0192: case 0x201E: case 0x2026: case 0x2020: case 0x2021:
        case 0x02C6: case 0x2030: case 0x0160: case 0x2039: case 0x0152: case 0x017D: case 0x2018:
        case 0x2019: case 0x201C: case 0x201D: case 0x2022: case 0x2013: case 0x2014: case 0x02DC:
        case 0x2122: case 0x0161: case 0x203A: case 0x0153: case 0x017E: case 0x0178:
            return true;
        default:
            return false;
    }
}

// The base letter of an accented Latin-1 letter, or 0.
char LetraBase(char32_t c) {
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

// Decodes one UTF-8 sequence at `i`; a malformed byte is taken alone as a
// Windows-1252 (here: Latin-1 range) character.
char32_t ProximoCaractere(std::string_view texto, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(texto[k]); };
    const unsigned char b0 = byte(i);
    const std::size_t extras = b0 >= 0xF0 && b0 <= 0xF4   ? 3
                               : b0 >= 0xE0 && b0 <= 0xEF ? 2
                               : b0 >= 0xC2 && b0 <= 0xDF ? 1
                                                          : 0;
    if (extras > 0 && i + extras < texto.size()) {
        char32_t c = b0 & (0x3F >> extras);
        bool valido = true;
        for (std::size_t k = 1; k <= extras && valido; ++k) {
            unsigned char b = byte(i + k);
            valido = (b & 0xC0) == 0x80;
            c = (c << 6) | (b & 0x3F);
        }
        // Reject overlong forms and surrogates.
        valido = valido && (extras == 1 || (extras == 2 && c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) ||
                            (extras == 3 && c >= 0x10000 && c <= 0x10FFFF));
        if (valido) {
            i += extras + 1;
            return c;
        }
    }
    ++i;
    return b0;
}

}  // namespace

std::string RetiraAcentos(std::string_view valor) {
    std::string saida;
    saida.reserve(valor.size());
    for (std::size_t i = 0; i < valor.size();) {
        char32_t c = ProximoCaractere(valor, i);
        if ((c >= 32 && c <= 126) || c == '\r' || c == '\n' || c == '\b') {
            saida += static_cast<char>(c);
        } else if (char base = LetraBase(c)) {
            saida += base;
        } else if (c < 0x100 || NoCp1252Alto(c)) {
            saida += ' ';
        } else {
            saida += '?';  // not in the code page
        }
    }
    return saida;
}

std::string FiltraValorXml(std::string_view valor, bool retirarAcentos, bool retirarEspacos) {
    std::string texto = retirarAcentos ? RetiraAcentos(valor) : std::string(valor);

    std::string escapado;
    escapado.reserve(texto.size());
    for (char c : texto) {
        switch (c) {
            case '&': escapado += "&amp;"; break;
            case '<': escapado += "&lt;"; break;
            case '>': escapado += "&gt;"; break;
            case '"': escapado += "&quot;"; break;
            case '\'': escapado += "&#39;"; break;
            default: escapado += c;
        }
    }

    std::string saida;
    saida.reserve(escapado.size());
    for (std::size_t i = 0; i < escapado.size(); ++i) {
        char c = escapado[i];
        if (c == ' ' && retirarEspacos && !saida.empty() && saida.back() == ' ') continue;
        if (c == '\r') {
            if (i + 1 < escapado.size() && escapado[i + 1] == '\n') ++i;
            saida += ';';
        } else if (c == '\n') {
            saida += ';';
        } else {
            saida += c;
        }
    }
    return Trim(saida);
}

}  // namespace cfe
