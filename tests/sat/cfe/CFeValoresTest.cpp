/*
 * Checks the money helpers. ValorProduto multiplies quantity by unit price and rounds or cuts to
 * cents depending on the fuel flag. ValorItem applies the item discount and other charges.
 * ValorTotal subtracts the subtotal discount or adds the surcharge.
 */
#include "sat/cfe/CFeValores.h"

#include <gtest/gtest.h>

#include "tests/sat/cfe/CFeWriterFixture.h"

namespace cfe {
namespace {

using teste::M;

// Scaled() is compared with cents times 100, so the scaled unit is a ten-thousandth. For a
// non-fuel item the price is first taken at two decimals: 5.999 becomes 6.00, and 1.235 x 6.00 =
// 7.41, which is 741 cents.
TEST(CFeValores, ProductValueFromTheWrittenQuantityAndPriceRoundedOrCutByTheRule) {
    const struct {
        double qCom, vUnCom;
        bool combustivel;
        std::int64_t centavos;
    } casos[] = {
        {1.235, 5.999, false, 741},  // 1.235 x 6.00 (the price as written)
        {3, 2.49, false, 747},
        {0.333, 10, false, 333},
        {1.5, 3.333, false, 500},                       // 1.5 x 3.33 = 4.995, rounded
        {1.5, 3.333, true, 499},                        // fuel: 1.5 x 3.333 = 4.9995, cut
        {1000000, 9999999.99, false, 999999999000000},  // past 64 bits in ten-millionths
    };
    for (const auto& c : casos) {
        TProd p;
        p.qCom = M(c.qCom);
        p.vUnCom = c.vUnCom;
        p.EhCombustivel = c.combustivel;
        EXPECT_EQ(ValorProduto(p).Scaled(), c.centavos * 100) << c.qCom << " x " << c.vUnCom;
    }
}

// The item is 2 x 10.00 - 1.50 + 0.25 = 18.75. The total subtracts the 0.75 subtotal discount to
// give 18.00, or adds the surcharge taken at two decimals: 1.004 adds 1.00 for 19.75.
TEST(CFeValores, ItemAndTotalWithTheSubtotalDiscountOrSurcharge) {
    TCFe cfe = teste::VendaSimples();
    cfe.Det[0].Prod.qCom = M(2);
    cfe.Det[0].Prod.vUnCom = 10;
    cfe.Det[0].Prod.vDesc = M(1.5);
    cfe.Det[0].Prod.vOutro = M(0.25);
    EXPECT_EQ(ValorItem(cfe.Det[0].Prod), M(18.75));
    cfe.Total.DescAcrEntr.vDescSubtot = M(0.75);
    EXPECT_EQ(ValorTotal(cfe), M(18));
    cfe.Total.DescAcrEntr.vDescSubtot = {};
    cfe.Total.DescAcrEntr.vAcresSubtot = M(1.004);  // written as 1.00
    EXPECT_EQ(ValorTotal(cfe), M(19.75));
}

}  // namespace
}  // namespace cfe
