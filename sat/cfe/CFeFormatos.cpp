/*
 * Turns numbers, dates and times into the fixed text forms of CF-e XML. Rounding is done on
 * decimal digit strings rather than in floating point. Both FormataDecimal overloads reduce their
 * value to an unsigned digit string scaled to the wanted places and pass it to ComPonto, which
 * pads the digits, places the point and adds the sign.
 */
#include "sat/cfe/CFeFormatos.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Text.h"

namespace cfe {
namespace {

// Inserts the decimal point `casas` digits from the right of a digit string.
std::string ComPonto(std::string digitos, int casas, bool negativo) {
    // Padding to casas + 1 digits keeps one digit before the point: "5" with 2 places becomes
    // "005", then "0.05".
    digitos = platform::PadLeftZeros(digitos, static_cast<std::size_t>(casas) + 1);
    if (casas > 0) digitos.insert(digitos.size() - static_cast<std::size_t>(casas), ".");
    // A result that is all zeros loses its sign, giving "0.00" rather than "-0.00".
    bool zero = digitos.find_first_not_of("0.") == std::string::npos;
    return (negativo && !zero) ? "-" + digitos : digitos;
}

// Adds one to a decimal digit string.
void SomaUm(std::string& digitos) {
    for (auto i = digitos.size(); i-- > 0;) {
        if (digitos[i] != '9') {
            ++digitos[i];
            return;
        }
        digitos[i] = '0';
    }
    // All nines carry into a new leading digit, so "999" becomes "1000".
    digitos.insert(digitos.begin(), '1');
}

}  // namespace

std::string FormataInteiro(std::int64_t valor, int digitos) {
    // Negating in unsigned arithmetic keeps the most negative int64 value from overflowing.
    // Padding counts only the magnitude, so -5 with 3 digits gives "-005".
    std::uint64_t magnitude =
        valor < 0 ? 0 - static_cast<std::uint64_t>(valor) : static_cast<std::uint64_t>(valor);
    std::string texto = platform::PadLeftZeros(std::to_string(magnitude),
                                               static_cast<std::size_t>(digitos > 0 ? digitos : 0));
    return valor < 0 ? "-" + texto : texto;
}

std::string FormataDecimal(rtl::Currency valor, int casas) {
    std::int64_t escalado = valor.Scaled();
    bool negativo = escalado < 0;
    std::uint64_t magnitude =
        negativo ? 0 - static_cast<std::uint64_t>(escalado) : static_cast<std::uint64_t>(escalado);
    std::uint64_t divisor = 1;
    // The scaled value is treated as having four decimals. With casas 2 the divisor is 100, so
    // 12350 gives 123 with remainder 50, which rounds up to "1.24". Halves round away from zero
    // because the sign is kept apart.
    for (int i = casas; i < 4; ++i) divisor *= 10;
    std::uint64_t inteiro = magnitude / divisor;
    if ((magnitude % divisor) * 2 >= divisor) ++inteiro;
    return ComPonto(std::to_string(inteiro), casas, negativo);
}

std::string FormataDecimal(double valor, int casas) {
    if (!std::isfinite(valor) || valor == 0) return ComPonto("0", casas, false);
    bool negativo = valor < 0;
    // d.dddddddddddddde±x: 15 significant digits and the exponent.
    char buffer[64];
    auto resultado =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(valor), std::chars_format::scientific, 14);
    std::string texto(buffer, resultado.ptr);
    auto posE = texto.find('e');
    int expoente = std::atoi(texto.c_str() + posE + 1);
    std::string digitos = texto.substr(0, 1) + texto.substr(2, posE - 2);  // 15 digits
    // valor = digitos * 10^(expoente - 14); wanted: round(valor * 10^casas).
    int deslocamento = expoente - 14 + casas;
    if (deslocamento >= 0) {
        digitos.append(static_cast<std::size_t>(deslocamento), '0');
    } else {
        std::size_t cortar = static_cast<std::size_t>(-deslocamento);
        // Cutting more digits than exist means the value is below a tenth of the last place, so it
        // prints as zero.
        if (cortar > digitos.size()) return ComPonto("0", casas, false);
        bool sobe = digitos[digitos.size() - cortar] >= '5';
        digitos.resize(digitos.size() - cortar);
        if (digitos.empty()) digitos = "0";
        if (sobe) SomaUm(digitos);
    }
    auto primeiro = digitos.find_first_not_of('0');
    digitos = primeiro == std::string::npos ? "0" : digitos.substr(primeiro);
    return ComPonto(digitos, casas, negativo);
}

std::string FormataDataCFe(rtl::TDateTime valor) {
    // A date part of zero means no date and writes empty text. Otherwise the form is a four-digit
    // year, then month and day, with no separators.
    if (rtl::DateOf(valor) == 0) return {};
    rtl::DateTimeParts p = rtl::DecodeDateTime(valor);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", p.year, p.month, p.day);
    return buffer;
}

std::string FormataHoraCFe(rtl::TDateTime valor) {
    rtl::DateTimeParts p = rtl::DecodeDateTime(valor);
    // Exact midnight writes empty text, the same as a missing time.
    if (p.hour == 0 && p.minute == 0 && p.second == 0) return {};
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02d%02d%02d", p.hour, p.minute, p.second);
    return buffer;
}

}  // namespace cfe
