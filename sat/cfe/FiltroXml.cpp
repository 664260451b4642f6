/*
 * Prepares text values for XML in two steps. RetiraAcentos reduces text to printable ASCII.
 * FiltraValorXml optionally applies it, escapes the five XML special characters, replaces line
 * breaks with ';', optionally collapses runs of spaces, and trims the result. Accents are removed
 * before escaping, so the entities it adds are themselves plain ASCII.
 */
#include "sat/cfe/FiltroXml.h"

#include <cstdint>

#include "platform/core/Text.h"
#include "platform/core/Utf8.h"

namespace cfe {
namespace {

// Code points that Windows-1252 places at 0x80-0x9F.
bool NoCp1252Alto(char32_t c) {
    switch (c) {
        case 0x20AC:
        case 0x201A:
        case 0x0192:
        case 0x201E:
        case 0x2026:
        case 0x2020:
        case 0x2021:
        case 0x02C6:
        case 0x2030:
        case 0x0160:
        case 0x2039:
        case 0x0152:
        case 0x017D:
        case 0x2018:
        case 0x2019:
        case 0x201C:
        case 0x201D:
        case 0x2022:
        case 0x2013:
        case 0x2014:
        case 0x02DC:
        case 0x2122:
        case 0x0161:
        case 0x203A:
        case 0x0153:
        case 0x017E:
        case 0x0178:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string RetiraAcentos(std::string_view valor) {
    std::string saida;
    saida.reserve(valor.size());
    for (std::size_t i = 0; i < valor.size();) {
        // A byte that starts no valid sequence is read as the Windows-1252
        // (Latin-1 range) character of that byte, as older senders wrote it.
        const utf8::Utf8Char lido = utf8::NextChar(valor, i);
        i += lido.length;
        const char32_t c = lido.code;
        // Printable ASCII, CR, LF and backspace are kept; a tab, which is below 0x100, falls
        // through and becomes a space.
        if ((c >= 32 && c <= 126) || c == '\r' || c == '\n' || c == '\b') {
            saida += static_cast<char>(c);
        } else if (char base = utf8::BaseLetter(c)) {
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
            case '&':
                escapado += "&amp;";
                break;
            case '<':
                escapado += "&lt;";
                break;
            case '>':
                escapado += "&gt;";
                break;
            case '"':
                escapado += "&quot;";
                break;
            case '\'':
                escapado += "&#39;";
                break;
            default:
                escapado += c;
        }
    }

    std::string saida;
    saida.reserve(escapado.size());
    for (std::size_t i = 0; i < escapado.size(); ++i) {
        char c = escapado[i];
        // Runs of spaces collapse to one when retirarEspacos is set, so "a   b" becomes "a b".
        if (c == ' ' && retirarEspacos && !saida.empty() && saida.back() == ' ') continue;
        // A CR LF pair becomes a single ';', as does a lone CR or LF, so "a\r\nb\nc" becomes
        // "a;b;c".
        if (c == '\r') {
            if (i + 1 < escapado.size() && escapado[i + 1] == '\n') ++i;
            saida += ';';
        } else if (c == '\n') {
            saida += ';';
        } else {
            saida += c;
        }
    }
    return std::string(platform::Trim(saida));
}

}  // namespace cfe
