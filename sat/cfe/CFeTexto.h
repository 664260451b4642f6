#pragma once

#include <string>
#include <string_view>

// Small text helpers shared by the CF-e writers.

namespace cfe {

// Removes every character up to and including the blank (controls too) at both ends.
std::string Trim(std::string_view texto);
// Keeps only the characters 0-9.
std::string SomenteDigitos(std::string_view texto);
bool SoDigitos(std::string_view texto);
// Left-pads with '0' up to `tamanho` characters; longer texts are kept whole.
std::string PreencheZeros(std::string_view texto, std::size_t tamanho);

}  // namespace cfe
