/*
 * Byte-level text helpers: trimming blanks, keeping or checking digits, and left zero-padding.
 */
#include "sat/cfe/CFeTexto.h"

namespace cfe {

std::string Trim(std::string_view texto) {
    // Any byte up to 0x20 counts as blank, controls included. The unsigned cast keeps bytes above
    // 127 from reading as negative, so they are not trimmed.
    auto branco = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t inicio = 0;
    std::size_t fim = texto.size();
    while (inicio < fim && branco(texto[inicio])) ++inicio;
    while (fim > inicio && branco(texto[fim - 1])) --fim;
    return std::string(texto.substr(inicio, fim - inicio));
}

std::string SomenteDigitos(std::string_view texto) {
    std::string digitos;
    for (char c : texto)
        if (c >= '0' && c <= '9') digitos += c;
    return digitos;
}

bool SoDigitos(std::string_view texto) {
    for (char c : texto)
        if (c < '0' || c > '9') return false;
    // An empty text passes as all digits.
    return true;
}

std::string PreencheZeros(std::string_view texto, std::size_t tamanho) {
    if (texto.size() >= tamanho) return std::string(texto);
    return std::string(tamanho - texto.size(), '0') + std::string(texto);
}

}  // namespace cfe
