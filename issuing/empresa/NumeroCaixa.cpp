/*
 * Parses decimal text into an int digit by digit and rejects blank-only text, trailing characters
 * and out-of-range values. NumeroCaixa then also rejects negative numbers.
 */
#include "issuing/empresa/NumeroCaixa.h"

#include <cstddef>
#include <limits>
#include <stdexcept>

namespace issuing {

namespace {

std::invalid_argument Invalido(const std::string& texto) {
    return std::invalid_argument("'" + texto + "' não é um valor inteiro válido");
}

}  // namespace

int TextoParaInteiro(const std::string& texto) {
    std::size_t i = 0;
    while (i < texto.size() && texto[i] == ' ') ++i;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) negativo = texto[i++] == '-';
    if (i == texto.size()) throw Invalido(texto);
    long long valor = 0;
    for (; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c < '0' || c > '9') throw Invalido(texto);
        valor = valor * 10 + (c - '0');
        // A negative number may reach one past INT_MAX, so "-2147483648" passes and "2147483648"
        // throws; checking after each digit keeps valor well inside long long.
        if (valor > std::numeric_limits<int>::max() + (negativo ? 1LL : 0LL)) throw Invalido(texto);
    }
    return static_cast<int>(negativo ? -valor : valor);
}

unsigned NumeroCaixa(const std::string& gCaixa) {
    const int valor = TextoParaInteiro(gCaixa);
    if (valor < 0) throw Invalido(gCaixa);
    return static_cast<unsigned>(valor);
}

}  // namespace issuing
