/*
 * Checks the check digits of CNPJ, CPF and GTIN. Each check first rejects a wrong length or any
 * non-digit before doing the arithmetic. CNPJ uses the shared modulo-11 helper with weight
 * strings, CPF computes its weights inline, and GTIN uses alternating weights of 3 and 1.
 */
#include "sat/cfe/DocumentosFiscais.h"

#include <algorithm>
#include <cstddef>

#include "platform/core/Text.h"

namespace cfe {

namespace {

bool TodosIguais(std::string_view digitos) {
    return std::all_of(digitos.begin(), digitos.end(), [&](char c) { return c == digitos.front(); });
}

// The modulo-11 digit of `digitos` with weights from `pesos`, right-aligned.
int DigitoModulo11(std::string_view digitos, std::string_view pesos) {
    int soma = 0;
    for (std::size_t i = 0; i < digitos.size(); ++i) soma += (digitos[i] - '0') * (pesos[i] - '0');
    const int resto = soma % 11;
    // A remainder of 0 or 1 gives digit 0; otherwise the digit is 11 minus the remainder, so a sum
    // of 105 leaves 6 and gives 5.
    return resto < 2 ? 0 : 11 - resto;
}

}  // namespace

bool CNPJValido(std::string_view d) {
    if (d.size() != 14 || !platform::AllDigits(d) || TodosIguais(d)) return false;
    // The second digit covers the first 13 digits, which include the first check digit.
    return DigitoModulo11(d.substr(0, 12), "543298765432") == d[12] - '0' &&
           DigitoModulo11(d.substr(0, 13), "6543298765432") == d[13] - '0';
}

bool CPFValido(std::string_view d) {
    if (d.size() != 11 || !platform::AllDigits(d) || TodosIguais(d)) return false;
    // Weights 10 down to 2 for the first check digit, 11 down to 2 for the second.
    int soma1 = 0, soma2 = 0;
    for (std::size_t i = 0; i < 9; ++i) soma1 += (d[i] - '0') * static_cast<int>(10 - i);
    for (std::size_t i = 0; i < 10; ++i) soma2 += (d[i] - '0') * static_cast<int>(11 - i);
    auto digito = [](int soma) { return soma % 11 < 2 ? 0 : 11 - soma % 11; };
    return digito(soma1) == d[9] - '0' && digito(soma2) == d[10] - '0';
}

bool GTINValido(std::string_view d) {
    if ((d.size() != 8 && d.size() != 12 && d.size() != 13 && d.size() != 14) || !platform::AllDigits(d))
        return false;
    int soma = 0;
    const std::size_t corpo = d.size() - 1;
    // Weighting starts at the digit just left of the check digit with 3. For "96385074":
    // 7·3+0+5·3+8+3·3+6+9·3 = 86, and (10-6)%10 = 4 matches the last digit.
    for (std::size_t i = 0; i < corpo; ++i) soma += (d[corpo - 1 - i] - '0') * (i % 2 == 0 ? 3 : 1);
    return (10 - soma % 10) % 10 == d[corpo] - '0';
}

}  // namespace cfe
