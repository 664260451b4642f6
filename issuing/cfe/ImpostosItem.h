#pragma once
// The tax groups of one CF-e item (ICMS, PIS, COFINS) from its stored sale
// row, as docs/tributacao.md tabulates them: the group follows the stored
// code, whatever the stored amounts; a code the CF-e cannot carry becomes a
// problem to correct, never another code on the program's own guess.

#include <vector>

#include "platform/core/Currency.h"
#include "sat/cfe/CFe.h"
#include "sat/cfe/ValidadorCFe.h"

namespace db {
class TClientDataSet;
}

namespace issuing {

class TTraducaoCST;

// The ICMS rate pICMS, in percent with two decimals, under which the device's
// vICMS = vItem x pICMS / 100 (to the cent, halves up) equals `vICMS`: the
// effective rate of an item whose base was reduced. An item of more than
// R$ 100 may fall between two such rates; then the nearest one. Zero for an
// item without value.
rtl::Currency AliquotaEfetivaICMS(rtl::Currency vItem, rtl::Currency vICMS);

// Fills det.Imposto from the stored item row `item` (det.Prod already filled:
// the effective rate needs the item's value). What the stored codes cannot
// say in the CF-e is appended to `problemas`, naming the item and the code.
void PreencheImpostos(const db::TClientDataSet& item, cfe::TRegTrib regime, const TTraducaoCST& traducao,
                      cfe::TDet& det, std::vector<cfe::TProblemaCFe>& problemas);

}  // namespace issuing
