/*
 * Turns doubles into regional texts and back. FormatFloat splits a mask into sections and picks
 * one by the value's sign. It reads that section's placeholders with AnalyseSection, rounds the
 * decimal digits with Prepare and lays them into the mask with Render. Prepare and Render must get
 * the same MaskSection, since the padding and fraction length are counted in its placeholders.
 * FloatToStr and FormatFloat both round on the 15-digit decimal form rather than on the binary
 * value.
 */
#include "platform/core/NumberFormat.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/core/DecimalDigits.h"
#include "platform/core/Regional.h"
#include "platform/core/Text.h"

namespace rtl {
namespace {

using detail::DecimalDigits;
using detail::RoundDigits;
using detail::ToDecimalDigits;

// Significant digits taken from each double before any rounding; at 15, 2.675 reads as 2675 even
// though its binary value lies just below it.
constexpr int kGeneralPrecision = 15;

bool IsQuote(char c) {
    return c == '\'' || c == '"';
}

// An E or e counts as an exponent only when a sign follows, so a bare E in a mask is copied as
// text.
bool IsExponentAt(std::string_view text, std::size_t i) {
    return (text[i] == 'E' || text[i] == 'e') && i + 1 < text.size() &&
           (text[i + 1] == '+' || text[i + 1] == '-');
}

// What the placeholders of one mask section ask for.
struct MaskSection {
    std::string_view text;
    int digitCount = 0;     // "0" and "#" before any exponent
    int decimalIndex = -1;  // placeholders before the decimal point
    // Placeholder index of the first '0' before the point; INT_MAX when there is none.
    int firstZero = INT_MAX;
    // Placeholder index of the last '0' after the point; -1 when there is none.
    int lastZero = -1;
    bool thousands = false;
    bool scientific = false;
};

// Counts placeholders up to the first exponent, skipping quoted text and ignoring any '.' after
// the first. "#,##0.00" gives digitCount 6, decimalIndex 4, firstZero 3, lastZero 5 and thousands
// set.
MaskSection AnalyseSection(std::string_view text) {
    MaskSection section;
    section.text = text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsQuote(c)) {
            const std::size_t close = text.find(c, i + 1);
            i = close == std::string_view::npos ? text.size() : close;
        } else if (c == '0' || c == '#') {
            if (section.decimalIndex < 0) {
                if (c == '0' && section.firstZero == INT_MAX) section.firstZero = section.digitCount;
            } else if (c == '0') {
                section.lastZero = section.digitCount;
            }
            ++section.digitCount;
        } else if (c == '.') {
            if (section.decimalIndex < 0) section.decimalIndex = section.digitCount;
        } else if (c == ',') {
            section.thousands = true;
        } else if (IsExponentAt(text, i)) {
            section.scientific = true;
            break;
        }
    }
    if (section.decimalIndex < 0) section.decimalIndex = section.digitCount;
    return section;
}

std::vector<std::string_view> SplitSections(std::string_view mask) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (IsQuote(mask[i])) {
            const std::size_t close = mask.find(mask[i], i + 1);
            // An unclosed quote runs to the end of the mask, so a ';' inside it never splits.
            i = close == std::string_view::npos ? mask.size() - 1 : close;
        } else if (mask[i] == ';') {
            sections.push_back(mask.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last part is always added, so there is at least one section; "0;;" gives three, the last
    // two empty.
    sections.push_back(mask.substr(start));
    return sections;
}

// The digits to print for one section: integer part, fraction and exponent.
struct Rendering {
    std::string integer;   // already padded to the minimum count of integer digits
    std::string fraction;  // exactly as many digits as shown
    int exponent = 0;
    bool zero = true;
};

Rendering Prepare(const MaskSection& section, double magnitude) {
    const int places = section.digitCount - section.decimalIndex;
    DecimalDigits number = ToDecimalDigits(magnitude, kGeneralPrecision);
    int integerCount = 0;
    int fractionStart = 0;  // index in the digits of the first fraction digit
    Rendering r;
    if (section.scientific) {
        // A scientific mask keeps as many significant digits as it has placeholders, and at least
        // one.
        RoundDigits(number, section.digitCount > 0 ? section.digitCount : 1);
        integerCount = section.decimalIndex;
        // The exponent shifts the point so that decimalIndex digits stand before it: 1234.5 with
        // "0.00E+00" keeps 123, gets exponent 4 - 1 = 3 and prints 1,23E+03.
        r.exponent = number.digits.empty() ? 0 : number.exponent - integerCount;
        fractionStart = integerCount;
    } else {
        // Keeps the digits down to the last fraction place: 2.675 (2675, exponent 1) with two
        // places keeps 3 digits and rounds up to 268.
        RoundDigits(number, number.exponent + places);
        integerCount = number.exponent > 0 ? number.exponent : 0;
        // Below 1, fractionStart is zero or negative and digitAt supplies the leading zeros: 0.05
        // (digits 5, exponent -1) gives the fraction 05.
        fractionStart = number.exponent;
    }
    r.zero = number.digits.empty();
    auto digitAt = [&](int index) {
        return index >= 0 && index < static_cast<int>(number.digits.size())
                   ? number.digits[static_cast<std::size_t>(index)]
                   : '0';
    };
    if (!r.zero) {
        for (int i = 0; i < integerCount; ++i) r.integer += digitAt(i);
    }
    // The placeholders from the first integer '0' up to the point always print, so "#,##0.00"
    // shows 0 for zero and for values below 1.
    const int minimumInteger =
        section.firstZero < section.decimalIndex ? section.decimalIndex - section.firstZero : 0;
    if (static_cast<int>(r.integer.size()) < minimumInteger) {
        r.integer.insert(0, static_cast<std::size_t>(minimumInteger) - r.integer.size(), '0');
    }
    std::string fraction;
    for (int k = 0; k < places; ++k) fraction += digitAt(fractionStart + k);
    // Fraction digits up to the last '0' always show; '#' places after it show only up to the last
    // nonzero digit. "0.0##" gives 5 for 1.5 and 25 for 1.25.
    int shown = section.lastZero >= 0 ? section.lastZero - section.decimalIndex + 1 : 0;
    for (int k = places - 1; k >= shown; --k) {
        if (fraction[static_cast<std::size_t>(k)] != '0') {
            shown = k + 1;
            break;
        }
    }
    r.fraction = fraction.substr(0, static_cast<std::size_t>(shown));
    return r;
}

// Walks the mask once, copying literal text. It fills integer placeholders from the right end of
// the integer digits and fraction placeholders from the left end of the fraction.
std::string Render(const MaskSection& section, const Rendering& r, bool minus) {
    std::string out = minus ? "-" : "";
    const std::string_view text = section.text;
    const int integerPlaces = section.decimalIndex;
    const int integerLength = static_cast<int>(r.integer.size());
    bool integerDone = false;
    bool pointDone = false;
    int placeholder = 0;

    auto emitInteger = [&](int from, int to) {
        for (int j = from; j < to; ++j) {
            out += r.integer[static_cast<std::size_t>(j)];
            const int remaining = integerLength - j - 1;
            // A separator follows any digit that has a nonzero multiple of three digits after it,
            // wherever the ',' sits in the mask.
            if (section.thousands && remaining > 0 && remaining % 3 == 0) out += regional::ThousandSeparator;
        }
    };

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsQuote(c)) {
            const std::size_t close = text.find(c, i + 1);
            const std::size_t end = close == std::string_view::npos ? text.size() : close;
            out.append(text.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '0' || c == '#') {
            if (placeholder < integerPlaces) {
                const int excess = integerLength - integerPlaces;
                // The first integer placeholder also prints the digits the mask has no room for:
                // 1234567 with "#,##0" prints 1.234. at the first placeholder and 567 at the other
                // three.
                if (placeholder == 0 && excess > 0) emitInteger(0, excess);
                const int j = integerLength - (integerPlaces - placeholder);
                if (j >= 0) emitInteger(j, j + 1);
                integerDone = true;
            } else {
                const int k = placeholder - integerPlaces;
                if (k < static_cast<int>(r.fraction.size())) out += r.fraction[static_cast<std::size_t>(k)];
            }
            ++placeholder;
        } else if (c == '.') {
            if (!pointDone) {
                pointDone = true;
                // A mask with a point but no integer placeholders still gets its integer digits
                // here.
                if (!integerDone) {
                    emitInteger(0, integerLength);
                    integerDone = true;
                }
                // No separator is written when no fraction digit shows, so "0.##" gives 3 for 3.
                if (!r.fraction.empty()) out += regional::DecimalSeparator;
            }
        } else if (c == ',') {
            // Thousands separators are placed by the digits, not by the mask.
        } else if (section.scientific && IsExponentAt(text, i)) {
            out += c;
            // A minus is written for a negative exponent under both E+ and E-; a plus is written
            // only under E+.
            const bool alwaysSign = text[i + 1] == '+';
            if (r.exponent < 0) {
                out += '-';
            } else if (alwaysSign) {
                out += '+';
            }
            i += 1;
            int width = 0;
            while (i + 1 < text.size() && text[i + 1] == '0' && width < 4) {
                ++width;
                ++i;
            }
            std::string digits = std::to_string(r.exponent < 0 ? -r.exponent : r.exponent);
            if (static_cast<int>(digits.size()) < width) {
                digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
            }
            out += digits;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string FloatToStr(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    const DecimalDigits number = ToDecimalDigits(value, kGeneralPrecision);
    if (number.digits.empty()) return "0";
    std::string out = number.negative ? "-" : "";
    const std::string& d = number.digits;
    const int e = number.exponent;
    // Scientific form is used beyond 15 integer digits or below 0.00001. 0.000015 has exponent -4
    // and stays plain, while 0.0000015 has exponent -5 and prints 1,5E-6.
    if (e > kGeneralPrecision || e < -4) {
        out += d[0];
        if (d.size() > 1) {
            out += regional::DecimalSeparator;
            out.append(d, 1);
        }
        out += 'E';
        // The stored exponent is for 0.d, which is one more than for d.ddd.
        out += std::to_string(e - 1);
    } else if (e <= 0) {
        out += '0';
        out += regional::DecimalSeparator;
        out.append(static_cast<std::size_t>(-e), '0');
        out += d;
    } else if (static_cast<int>(d.size()) <= e) {
        out += d;
        out.append(static_cast<std::size_t>(e) - d.size(), '0');
    } else {
        out.append(d, 0, static_cast<std::size_t>(e));
        out += regional::DecimalSeparator;
        out.append(d, static_cast<std::size_t>(e));
    }
    return out;
}

std::string FormatFloat(const std::string& mask, double value) {
    if (mask.empty() || !std::isfinite(value)) return FloatToStr(value);
    const std::vector<std::string_view> sections = SplitSections(mask);
    auto present = [&](std::size_t index) { return sections.size() > index && !sections[index].empty(); };

    std::size_t chosen = 0;
    bool minus = false;
    if (value < 0) {
        // Section 1, when present and not empty, gets no minus added; otherwise section 0 is used
        // with a minus in front.
        chosen = present(1) ? 1 : 0;
        minus = chosen == 0;
    } else if (value == 0) {
        chosen = present(2) ? 2 : 0;
    }
    MaskSection section = AnalyseSection(sections[chosen]);
    if (!section.scientific && std::fabs(value) >= 1e18) return FloatToStr(value);
    Rendering r = Prepare(section, std::fabs(value));
    // -0.004 with "0.00;(0.00)" rounds to zero in section 1 and is redone in section 0 as 0,00.
    // When section 0 was already chosen, its zero rendering is kept.
    if (r.zero && value != 0) {
        // A value that rounds to zero is shown as zero, without a sign.
        minus = false;
        if (present(2)) {
            section = AnalyseSection(sections[2]);
            r = Prepare(section, 0.0);
        } else if (chosen != 0) {
            section = AnalyseSection(sections[0]);
            r = Prepare(section, 0.0);
        }
    }
    return Render(section, r, minus);
}

bool TryStrToFloat(const std::string& text, double& value) {
    const std::string_view s = platform::TrimBlanksAndTabs(text);
    std::string plain;
    std::size_t i = 0;
    // A '+' is dropped from the text handed to from_chars, which does not accept one.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') plain += '-';
        ++i;
    }
    int mantissaDigits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++mantissaDigits) plain += s[i];
    if (i < s.size() && s[i] == regional::DecimalSeparator) {
        plain += '.';
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++mantissaDigits) plain += s[i];
    }
    // At least one digit is needed on either side of the separator: ",5" and "5," get past this
    // check, "," does not.
    if (mantissaDigits == 0) return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        plain += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) plain += s[i++];
        int exponentDigits = 0;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++exponentDigits) plain += s[i];
        if (exponentDigits == 0) return false;
    }
    if (i != s.size()) return false;
    double parsed = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), parsed);
    // A value out of range makes from_chars report an error, and the text is refused.
    if (error != std::errc() || end != plain.data() + plain.size()) return false;
    value = parsed;
    return true;
}

double StrToFloat(const std::string& text) {
    double value = 0;
    if (!TryStrToFloat(text, value)) {
        throw std::invalid_argument("'" + text + "' não é um valor de ponto flutuante válido");
    }
    return value;
}

}  // namespace rtl
