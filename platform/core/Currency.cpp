#include "platform/core/Currency.h"

#include <cmath>
#include <stdexcept>

namespace rtl {

Currency Currency::FromDouble(double value) {
    const double scaled = value * 10000.0;
    // The limits of a 64-bit integer; beyond them no amount of a shop makes sense.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18) {
        throw std::out_of_range("valor monetário fora do intervalo");
    }
    // A decimal such as 2.675 is stored as 2.67499999...; nudge by a relative
    // epsilon so the value a person typed rounds as written.
    const double nudged = scaled + std::copysign(std::fabs(scaled) * 1e-14, scaled);
    return Currency(static_cast<std::int64_t>(std::llround(nudged)));
}

}  // namespace rtl
