#pragma once

#include <string>

// Internal to the number formatting of platform/core: a double as a short
// string of decimal digits, so rounding and cutting happen on the digits a
// person sees rather than on binary fractions.
namespace rtl::detail {

struct DecimalDigits {
    bool negative = false;
    std::string digits;  // significant digits, no leading or trailing zeros; empty for zero
    int exponent = 0;    // value = 0.<digits> x 10^exponent
};

// The finite `value` to `significant` significant digits (1 to 17).
DecimalDigits ToDecimalDigits(double value, int significant);

// Keeps the first `count` digits (none when count <= 0), rounding half away from zero.
void RoundDigits(DecimalDigits& number, int count);

}  // namespace rtl::detail
