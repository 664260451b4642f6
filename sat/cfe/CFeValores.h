#pragma once
// The amounts a SAT device computes from a CF-e as the writer writes it: the
// product value, the item value before the device spreads a subtotal discount
// or surcharge over the items, and the coupon's total. The application needs
// them before sending, to make its own totals agree with the device's. Each
// value is taken with the decimals the writer gives it (vUnCom 2, or 3 for
// fuel; amounts 2; quantity 4).

#include "platform/core/Currency.h"
#include "sat/cfe/CFe.h"

namespace cfe {

// `valor` rounded half away from zero to `casas` places (0-4), as the writer
// writes it.
rtl::Currency ComoEscrito(rtl::Currency valor, int casas);
rtl::Currency ComoEscrito(double valor, int casas);

// qCom x vUnCom to 2 places: cut for fuel (rule T), rounded otherwise (rule
// A), the rule the writer gives the item.
rtl::Currency ValorProduto(const TProd& prod);

// vProd - vDesc + vOutro.
rtl::Currency ValorItem(const TProd& prod);

// The sum of ValorItem over every item, minus vDescSubtot, plus vAcresSubtot.
rtl::Currency ValorTotal(const TCFe& cfe);

}  // namespace cfe
