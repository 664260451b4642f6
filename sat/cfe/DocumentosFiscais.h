#pragma once
// The check digits of the identifiers a CF-e carries: CNPJ and CPF of the
// buyer and of the issuer, GTIN of a product. Each takes the digits alone;
// anything else in the text makes it invalid.

#include <string_view>

namespace cfe {

// 14 digits whose last two are the CNPJ's modulo-11 digits; all equal digits
// (00000000000000, 11111111111111, ...) pass the arithmetic but name no one.
bool CNPJValido(std::string_view digitos);

// 11 digits whose last two are the CPF's modulo-11 digits; all equal digits
// are refused as for the CNPJ.
bool CPFValido(std::string_view digitos);

// GTIN-8, GTIN-12, GTIN-13 or GTIN-14: the last digit is the GS1 check digit
// of the others (weights 3 and 1 from the right).
bool GTINValido(std::string_view digitos);

}  // namespace cfe
