#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"

// How the CF-e writes numbers, dates and times: independent of the regional
// settings ("." as decimal separator, no grouping).

namespace cfe {

// Decimal digits, zero-filled on the left to `digitos` (after a minus sign).
std::string FormataInteiro(std::int64_t valor, int digitos);

// Rounded half away from zero to `casas` (0-4) places; at least one digit
// before the point: 12.5 with 2 places is "12.50".
std::string FormataDecimal(rtl::Currency valor, int casas);
// The same for a real: rounded on its 15 significant digits, so that binary
// noise (2.675 held as 2.67499999...) does not move the result. Not-a-number
// and infinities write as zero.
std::string FormataDecimal(double valor, int casas);

// YYYYMMDD; empty for day 0.
std::string FormataDataCFe(rtl::TDateTime valor);
// hhmmss; empty for 00:00:00.
std::string FormataHoraCFe(rtl::TDateTime valor);

}  // namespace cfe
