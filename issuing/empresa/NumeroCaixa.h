#pragma once
// The terminal number of the terminal settings as the SAT documents carry it.

#include <string>

namespace issuing {

// `gCaixa` ("001") as a whole number, as the suite's other programs read it:
// blanks before the digits are skipped, an optional sign, decimal digits and
// nothing after them. Anything else, or a negative number, raises
// std::invalid_argument "'<texto>' não é um valor inteiro válido".
unsigned NumeroCaixa(const std::string& gCaixa);

}  // namespace issuing
