#pragma once
// A sale that is not sent to the SAT device because its data would not make a
// valid coupon: a tax code the CF-e has no group for, a CPF whose check digits
// fail, payments short of the total. The shop corrects it; the device never
// saw it, so it has no device code: its return file carries the program's own
// code kRetornoVendaNaoEnviada and the problems, each naming the item, the
// product and the field.

#include <stdexcept>
#include <string>
#include <vector>

#include "sat/cfe/ValidadorCFe.h"

namespace issuing {

// The return-file code of a sale stopped before the device. Device codes are
// the code of their function's family (06000 to 06099 for a sale, 07000 to
// 07099 for a cancellation, up to 18xxx): 90010 is none of them.
inline constexpr int kRetornoVendaNaoEnviada = 90010;

class EVendaNaoEnviada : public std::runtime_error {
  public:
    explicit EVendaNaoEnviada(std::vector<cfe::TProblemaCFe> problemas);

    // kRetornoVendaNaoEnviada, for the return file.
    int Codigo() const { return kRetornoVendaNaoEnviada; }
    const std::vector<cfe::TProblemaCFe>& Problemas() const { return problemas_; }

    // what(): "Venda não enviada ao SAT: " and every problem's text, separated
    // by "; " (one line, for the return file and the log).

  private:
    std::vector<cfe::TProblemaCFe> problemas_;
};

}  // namespace issuing
