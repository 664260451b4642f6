// Brazilian tax identifiers: CNPJ (14 digits) and CPF (11 digits) with their check digits.
#pragma once

#include <string>
#include <string_view>

namespace satemu {

bool IsDigits(std::string_view text);
std::string OnlyDigits(std::string_view text);
bool IsValidCnpj(std::string_view digits);
bool IsValidCpf(std::string_view digits);

}  // namespace satemu
