#pragma once
// The terminal number of the terminal settings as the SAT documents carry it.

#include <string>

namespace issuing {

// A whole number as the suite's other programs read one: blanks before the
// digits are skipped, an optional sign, decimal digits and nothing after them,
// within the range of a 32-bit integer. Anything else raises
// std::invalid_argument "'<texto>' não é um valor inteiro válido".
int TextoParaInteiro(const std::string& texto);

// `gCaixa` ("001") as TextoParaInteiro reads it; a negative number raises the
// same error, as no terminal has one.
unsigned NumeroCaixa(const std::string& gCaixa);

}  // namespace issuing
