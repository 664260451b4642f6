#include "sat/escpos/ConverterPagina.h"

#include <unordered_map>

#include "platform/core/Utf8.h"

namespace sat {
namespace {

// The page's byte for one character, or 0 when the page lacks it. A character
// is in the page when it turns into one byte that reads back as itself: the
// converter's transliterations ("EUR", "\"" for a curly quote) do not.
char ByteNaPagina(std::string_view caractere, platform::CodePage pagina) {
    const std::string bytes = platform::FromUtf8(caractere, pagina);
    if (bytes.size() != 1 || bytes[0] == '\0') return '\0';
    return platform::ToUtf8(bytes, pagina) == caractere ? bytes[0] : '\0';
}

}  // namespace

std::string ConverterParaPagina(std::string_view utf8, platform::CodePage pagina) {
    std::string saida;
    saida.reserve(utf8.size());
    // A receipt repeats the same few accented letters; each is looked up once.
    std::unordered_map<char32_t, char> conhecidos;
    for (std::size_t i = 0; i < utf8.size();) {
        const utf8::Utf8Char lido = utf8::NextChar(utf8, i);
        const std::string_view sequencia = utf8.substr(i, lido.length);
        i += lido.length;
        if (!lido.valid) {
            saida += '?';
            continue;
        }
        if (lido.code < 0x80) {
            saida += static_cast<char>(lido.code);
            continue;
        }
        auto [it, novo] = conhecidos.try_emplace(lido.code, '\0');
        if (novo) {
            char byte = ByteNaPagina(sequencia, pagina);
            if (byte == '\0') byte = utf8::BaseLetter(lido.code);
            it->second = byte == '\0' ? '?' : byte;
        }
        saida += it->second;
    }
    return saida;
}

}  // namespace sat
