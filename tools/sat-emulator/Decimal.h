// Fixed-point amounts of the CF-e: parsing the application's decimal texts and writing the
// device's ones. Amounts are integers scaled by a power of ten; nothing goes through doubles.
#pragma once

#include "tools/sat-emulator/Wide.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace satemu {

// Scaled value of a text like "12.5" with at most maxDecimals places and at most maxIntegerDigits
// before the point; empty optional when the text is not such a number (signs, blanks, commas).
std::optional<std::int64_t> ParseDecimal(std::string_view text, int scale, int maxIntegerDigits = 15);

// "12.50" from 1250 at scale 2.
std::string FormatDecimal(std::int64_t scaled, int scale);

// value (at fromScale) taken to toScale, rounding half up or cutting.
std::int64_t Rescale(Wide value, int fromScale, int toScale, bool truncate = false);

std::int64_t Pow10(int n);

}  // namespace satemu
