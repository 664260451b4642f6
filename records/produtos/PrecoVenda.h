#pragma once

#include <optional>

#include "platform/core/Currency.h"

namespace records {

// The sale price of a product derived from its cost and margin by the
// company's price method, cut (not rounded) to `decimais` places:
// method 0 (mark-up) cost × (100 + margin) / 100; method 1 (margin on the
// sale price) cost / ((100 − margin) / 100); any other method 0.
// Method 1 defines no price for a margin of 100 or more (a division by zero,
// or a negative price): std::nullopt.
std::optional<rtl::Currency> PrecoVendaDerivado(double precoCompra, double margemLucro, int metodo,
                                                int decimais);

}  // namespace records
