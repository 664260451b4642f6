/*
 * Encodes bytes as Base64 text and decodes such text back into bytes. Encoding looks each 6-bit
 * value up in one alphabet string. Decoding uses an inverse table built from that string at
 * compile time, which maps every byte to its 6-bit value or to -1.
 */
#include "sat/device/Base64.h"

#include <array>

#include "sat/device/FiscalSATErro.h"

namespace sat {

namespace {

constexpr char kAlfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every byte outside the alphabet maps to -1, '=' among them; the decoder deals with '=' before it
// looks anything up.
constexpr std::array<signed char, 256> TabelaInversa() {
    std::array<signed char, 256> tabela{};
    for (auto& valor : tabela) valor = -1;
    for (int i = 0; i < 64; ++i)
        tabela[static_cast<unsigned char>(kAlfabeto[i])] = static_cast<signed char>(i);
    return tabela;
}

constexpr auto kInversa = TabelaInversa();

}  // namespace

std::string CodificarBase64(std::string_view bytes) {
    std::string saida;
    // Four characters for every started group of three bytes: 5 bytes reserve (5+2)/3*4 = 8.
    saida.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned bloco = (static_cast<unsigned char>(bytes[i]) << 16) |
                               (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                               static_cast<unsigned char>(bytes[i + 2]);
        saida += kAlfabeto[(bloco >> 18) & 63];
        saida += kAlfabeto[(bloco >> 12) & 63];
        saida += kAlfabeto[(bloco >> 6) & 63];
        saida += kAlfabeto[bloco & 63];
    }
    const std::size_t resto = bytes.size() - i;
    // One leftover byte gives two characters and "=="; two give three characters and "=", so "Ma"
    // encodes as "TWE=".
    if (resto > 0) {
        unsigned bloco = static_cast<unsigned char>(bytes[i]) << 16;
        if (resto == 2) bloco |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        saida += kAlfabeto[(bloco >> 18) & 63];
        saida += kAlfabeto[(bloco >> 12) & 63];
        saida += resto == 2 ? kAlfabeto[(bloco >> 6) & 63] : '=';
        saida += '=';
    }
    return saida;
}

std::string DecodificarBase64(std::string_view texto) {
    std::string saida;
    saida.reserve(texto.size() / 4 * 3);
    unsigned acumulado = 0;
    int bits = 0;
    bool fimDosDados = false;
    for (char c : texto) {
        if (c == ' ' || c == '\r' || c == '\n' || c == '\t') continue;
        // The first '=' ends the data. Any alphabet character after it raises, while further '='
        // and blanks are skipped. Padding is never counted, so text without it decodes the same.
        if (c == '=') {
            fimDosDados = true;
            continue;
        }
        const int valor = kInversa[static_cast<unsigned char>(c)];
        if (valor < 0 || fimDosDados) {
            throw EFiscalSATErro("Conteúdo Base64 inválido na resposta do SAT");
        }
        acumulado = (acumulado << 6) | static_cast<unsigned>(valor);
        bits += 6;
        // Each byte is written as soon as 8 bits are pending. For "TWE", 12 bits give "M" and 4
        // remain, and 18 bits in all give "Ma". The 2 bits left at the end are dropped. Older bits
        // of acumulado are never read again, and the 0xFF mask keeps only the byte.
        if (bits >= 8) {
            bits -= 8;
            saida += static_cast<char>((acumulado >> bits) & 0xFF);
        }
    }
    return saida;
}

}  // namespace sat
