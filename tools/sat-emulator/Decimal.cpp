/*
 * Converts between decimal texts and int64 values scaled by a power of ten, and moves values from
 * one scale to another. ParseDecimal accepts only unsigned digits with an optional point.
 * FormatDecimal writes a value back with exactly scale fraction digits. Rescale narrows a Wide
 * intermediate to int64, rounding half up or cutting. Pow10 supplies the factor for FormatDecimal
 * and Rescale.
 */
#include "tools/sat-emulator/Decimal.h"

#include <cctype>

namespace satemu {

// Plain repeated multiplication; an n of zero or below gives 1.
std::int64_t Pow10(int n) {
    std::int64_t r = 1;
    for (int i = 0; i < n; ++i) r *= 10;
    return r;
}

// Example: "12.5" at scale 3 gives whole "12" and fraction "5", then digits 1,2,5,0,0, so 12500.
// "12." and ".5" are refused, and "1.234" at scale 2 is refused rather than rounded.
std::optional<std::int64_t> ParseDecimal(std::string_view text, int scale, int maxIntegerDigits) {
    if (text.empty()) return std::nullopt;
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() || static_cast<int>(whole.size()) > maxIntegerDigits) return std::nullopt;
    if (point != std::string_view::npos && fraction.empty()) return std::nullopt;
    if (static_cast<int>(fraction.size()) > scale) return std::nullopt;
    std::int64_t value = 0;
    for (char c : whole) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // Missing places are read as '0', so the result always carries exactly scale fraction digits.
    for (int i = 0; i < scale; ++i) {
        const char c = i < static_cast<int>(fraction.size()) ? fraction[static_cast<size_t>(i)] : '0';
        // A second point or a sign in the fraction fails here; for example "1.2.3" at scale 3
        // stops at the '.'.
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Example: -1250 at scale 2 has magnitude 1250 and unit 100, giving "-12" and then "50", so
// "-12.50". 5 at scale 2 gives "0", then "5" padded to "05", so "0.05".
std::string FormatDecimal(std::int64_t scaled, int scale) {
    const bool negative = scaled < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    const std::uint64_t unit = static_cast<std::uint64_t>(Pow10(scale));
    std::string out;
    if (negative) out.push_back('-');
    out.append(std::to_string(magnitude / unit));
    if (scale > 0) {
        const std::string fraction = std::to_string(magnitude % unit);
        out.push_back('.');
        out.append(static_cast<size_t>(scale) - fraction.size(), '0');
        out.append(fraction);
    }
    return out;
}

std::int64_t Rescale(Wide value, int fromScale, int toScale, bool truncate) {
    // Example: 12345 going from scale 3 to 2 gives quotient 1234 and remainder 5. Since 5*2 >= 10
    // the result is 1235; with truncate it is 1234.
    if (toScale >= fromScale) return static_cast<std::int64_t>(value * Pow10(toScale - fromScale));
    const Wide divisor = Pow10(fromScale - toScale);
    Wide quotient = value / divisor;
    const Wide remainder = value % divisor;
    if (!truncate && remainder * 2 >= divisor) ++quotient;
    return static_cast<std::int64_t>(quotient);
}

}  // namespace satemu
