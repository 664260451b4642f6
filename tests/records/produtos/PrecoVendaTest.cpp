// The sale price derived from cost and margin, method by method.
#include "records/produtos/PrecoVenda.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    int metodo;
    double custo;
    double margem;
    int decimais;
    std::optional<double> preco;
};

TEST(PrecoVendaTest, DerivedByMethodAndCutNotRounded) {
    const Caso casos[] = {
        {0, 10, 30, 2, 13},         // mark-up: 10 × 1.3
        {1, 10, 30, 2, 14.28},      // margin on the price: 10 / 0.7 = 14.2857… cut
        {1, 10, 30, 3, 14.285},     // the terminal's decimals decide the cut
        {1, 10, 30, 5, 14.2857},    // the currency keeps four places
        {0, 19.9, 40.2, 2, 27.89},  // 27.8998 cut, not rounded up
        {0, 10, 0, 2, 10},
        {1, 10, 0, 2, 10},
        {2, 10, 30, 2, 0},  // an unknown method gives 0
        {-1, 10, 30, 2, 0},
        {1, 10, 100, 2, std::nullopt},  // division by zero: no price
        {1, 10, 120, 2, std::nullopt},  // a negative price is no price either
        {1, 0, 100, 2, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << "method " << c.metodo << ", cost " << c.custo << ", margin "
                                          << c.margem << ", decimals " << c.decimais);
        const std::optional<rtl::Currency> preco =
            records::PrecoVendaDerivado(c.custo, c.margem, c.metodo, c.decimais);
        ASSERT_EQ(preco.has_value(), c.preco.has_value());
        if (preco) {
            EXPECT_EQ(*preco, rtl::Currency::FromDouble(*c.preco));
        }
    }
}

}  // namespace
