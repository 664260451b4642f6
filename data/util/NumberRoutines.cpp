/*
 * Numeric helpers: turning a percentage into a multiplying factor, cutting a value (not rounding
 * it) to some decimal places as currency, and fixed-decimal formatting. The formatting either
 * right-aligns the value in a width through CompletaEspacos or shapes it as a meter reading.
 * TruncaValor works on the value's general text form and cuts the digits that follow the
 * separator.
 */
#include <cmath>
#include <stdexcept>
#include <string>

#include "data/util/Library.h"
#include "platform/core/NumberFormat.h"

namespace util {

double FatorPercentual(std::string_view kind, double percent) {
    // "P" gives 1 + percent/100, so 10 gives 1.1; "N" gives 1 - percent/100, so 10 gives 0.9.
    if (kind == "P") return (100 + percent) / 100;
    if (kind == "N") return (100 - percent) / 100;
    throw std::invalid_argument("FatorPercentual: tipo \"" + std::string(kind) +
                                "\" desconhecido (use \"P\" ou \"N\")");
}

rtl::Currency TruncaValor(int decimals, double value) {
    if (!std::isfinite(value)) throw std::invalid_argument("TruncaValor: valor não numérico");
    const std::string text = rtl::FloatToStr(value);
    if (text.find('E') != std::string::npos) {
        // The general format turns scientific only below 0.00001, which is zero
        // at the currency's four places, or beyond the currency's range.
        return std::fabs(value) < 1 ? rtl::Currency() : rtl::Currency::FromDouble(value);
    }
    std::string cut;
    bool separatorSeen = false;
    int kept = 0;
    // Copies everything up to and including the first ',' or '.', then at most `decimals` digits
    // after it: "12.3456" with 2 decimals gives "12.34".
    for (char c : text) {
        if (!separatorSeen) {
            cut += c;
            separatorSeen = c == ',' || c == '.';
        } else if (kept < decimals) {
            cut += c;
            ++kept;
        } else {
            break;
        }
    }
    return rtl::Currency::FromDouble(rtl::StrToFloat(cut));
}

std::string FormataValorAlinhado(int width, int decimals, double value) {
    const std::string text = rtl::FormatFloat("0." + std::string(decimals > 0 ? decimals : 0, '0'), value);
    return CompletaEspacos(text, 0, width);
}

std::string FormataEncerrante(double value) {
    std::string text = rtl::FormatFloat("0.000", value);
    // Zeros go in front until the text is 9 characters, then a dot follows the first two. With '.'
    // as the decimal separator, 1234.567 gives "1234.567", then "01234.567", then "01.234.567". A
    // text longer than 9 characters loses its last characters.
    if (text.size() < 9) text.insert(0, 9 - text.size(), '0');
    return text.substr(0, 2) + "." + text.substr(2, 7);
}

}  // namespace util
