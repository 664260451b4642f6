/*
 * Converts a double to its decimal digits through printf's exponent form and rounds those digits
 * as text. StripTrailingZeros runs after each step, so every result has no trailing zeros and zero
 * has exactly one form: no digits, exponent 0, not negative.
 */
#include "platform/core/DecimalDigits.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rtl::detail {
namespace {

void StripTrailingZeros(DecimalDigits& number) {
    while (!number.digits.empty() && number.digits.back() == '0') number.digits.pop_back();
    if (number.digits.empty()) {
        number.exponent = 0;
        number.negative = false;
    }
}

}  // namespace

DecimalDigits ToDecimalDigits(double value, int significant) {
    DecimalDigits number;
    // Zero, NaN and infinities all give the empty, positive zero.
    if (value == 0 || !std::isfinite(value)) return number;
    number.negative = value < 0;
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", significant - 1, std::fabs(value));
    const char* p = text;
    for (; *p != '\0' && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') number.digits += *p;
    }
    // printf's exponent is for the form d.ddd, which is one less than for 0.dddd: 123.4 at 5
    // digits prints 1.2340e+02, giving digits 12340 and exponent 3.
    number.exponent = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
    StripTrailingZeros(number);
    return number;
}

void RoundDigits(DecimalDigits& number, int count) {
    if (count >= static_cast<int>(number.digits.size())) return;
    if (count < 0) {
        number.digits.clear();
        StripTrailingZeros(number);
        return;
    }
    // Rounds half away from zero: 0.995 (digits 995, exponent 0) kept to 2 digits carries through
    // the nines to 100 with exponent 1, which is then stripped to 1.
    const bool up = number.digits[static_cast<std::size_t>(count)] >= '5';
    number.digits.resize(static_cast<std::size_t>(count));
    if (up) {
        int i = count - 1;
        while (i >= 0 && number.digits[static_cast<std::size_t>(i)] == '9') {
            number.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            number.digits.insert(number.digits.begin(), '1');
            ++number.exponent;
        } else {
            ++number.digits[static_cast<std::size_t>(i)];
        }
    }
    StripTrailingZeros(number);
}

}  // namespace rtl::detail
