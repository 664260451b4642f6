/*
 * Recomputes coupon values as they appear once written. Each input is formatted with
 * FormataDecimal and parsed back into Currency, so the rounding matches the text. ValorProduto
 * multiplies quantity by unit price in fixed point. ValorItem applies the item's discount and
 * other charges, and ValorTotal sums the items and then applies the subtotal discount and
 * surcharge.
 */
#include "sat/cfe/CFeValores.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "sat/cfe/CFeFormatos.h"

namespace cfe {

namespace {

std::int64_t Potencia10(int n) {
    std::int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// "-12.345" (as FormataDecimal writes) in ten-thousandths.
rtl::Currency LeDecimal(const std::string& texto) {
    // Decimals past the fourth are dropped and any other character is skipped. The sign comes only
    // from a leading '-'.
    std::int64_t inteiro = 0, fracao = 0;
    int casas = 0;
    bool ponto = false;
    for (char c : texto) {
        if (c == '.') {
            ponto = true;
        } else if (c >= '0' && c <= '9') {
            if (!ponto) {
                inteiro = inteiro * 10 + (c - '0');
            } else if (casas < 4) {
                fracao = fracao * 10 + (c - '0');
                ++casas;
            }
        }
    }
    // Example: "12.5" gives inteiro 12, fracao 5 and casas 1, so 120000 + 5*1000 = 125000.
    const std::int64_t escalado = inteiro * 10000 + fracao * Potencia10(4 - casas);
    return rtl::Currency::FromScaled(!texto.empty() && texto[0] == '-' ? -escalado : escalado);
}

}  // namespace

rtl::Currency ComoEscrito(rtl::Currency valor, int casas) {
    return LeDecimal(FormataDecimal(valor, casas));
}

rtl::Currency ComoEscrito(double valor, int casas) {
    return LeDecimal(FormataDecimal(valor, casas));
}

rtl::Currency ValorProduto(const TProd& prod) {
    const bool corta = prod.EhCombustivel;
    const std::int64_t quantidade = ComoEscrito(prod.qCom, 4).Scaled();                // 10^-4
    // The price goes to thousandths: 12.34 is 123400 in ten-thousandths, divided by 10 to give
    // 12340.
    const std::int64_t preco = ComoEscrito(prod.vUnCom, corta ? 3 : 2).Scaled() / 10;  // 10^-3
    std::int64_t produto = 0;                                                          // 10^-7
    if (__builtin_mul_overflow(quantidade, preco, &produto)) {
        // Beyond any sale a shop makes; a long double keeps the cents of it.
        const long double exato = static_cast<long double>(quantidade) * preco / 100000.0L;
        const long double centavos = corta ? truncl(exato) : roundl(exato);
        // The cents are scaled by 100 back to ten-thousandths.
        return rtl::Currency::FromScaled(static_cast<std::int64_t>(centavos) * 100);
    }
    constexpr std::int64_t divisor = 100000;  // 10^-7 to cents
    std::int64_t centavos = produto / divisor;
    const std::int64_t resto = produto % divisor;
    // Example: 1.5 × 12.34 is 15000 × 12340 = 185100000, which is 1851 cents with remainder 0, or
    // 18.51. A remainder of half or more adds a cent away from zero; fuel truncates instead.
    if (!corta && (resto < 0 ? -resto : resto) * 2 >= divisor) centavos += produto < 0 ? -1 : 1;
    return rtl::Currency::FromScaled(centavos * 100);
}

rtl::Currency ValorItem(const TProd& prod) {
    return ValorProduto(prod) - ComoEscrito(prod.vDesc, 2) + ComoEscrito(prod.vOutro, 2);
}

rtl::Currency ValorTotal(const TCFe& cfe) {
    rtl::Currency total;
    for (const TDet& det : cfe.Det) total += ValorItem(det.Prod);
    return total - ComoEscrito(cfe.Total.DescAcrEntr.vDescSubtot, 2) +
           ComoEscrito(cfe.Total.DescAcrEntr.vAcresSubtot, 2);
}

}  // namespace cfe
