/*
 * Tests numeric helpers: cutting values to a number of decimals, markup and margin factors, and
 * comma-decimal formatting for fixed-width fields and totalizer readings.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "data/util/Library.h"

namespace {

TEST(TruncaValor, CutsWithoutRounding) {
    struct {
        int decimals;
        double value;
        long long scaled;
    } cases[] = {
        {2, 2.678, 26700}, {2, -1.239, -12300},    {2, 1.999, 19900},
        {0, 5.7, 50000},   {3, 2, 20000},          {2, 0.1 + 0.2, 3000},
        {2, 2.67, 26700},  {4, 1.23456789, 12345}, {6, 1.23456789, 12346},
        {2, 0, 0},         {2, 0.005, 0},          {2, 123456.999, 1234569900},
        {2, 0.0000099, 0}, {2, -0.0000099, 0},     {1, 9.99, 99000},
        {-1, 5.7, 50000},
    };
    // Scaled holds the value with four decimals as an integer, so 2.678 cut to two decimals is
    // 2.67, stored as 26700. Cutting goes toward zero, so -1.239 gives -12300, and 0.1+0.2 still
    // gives 0.30. With six decimals 1.23456789 becomes 1.234567, and Scaled shows 12346. Negative
    // decimals act like zero.
    for (const auto& c : cases) {
        EXPECT_EQ(util::TruncaValor(c.decimals, c.value).Scaled(), c.scaled) << c.decimals << " " << c.value;
    }
    // A value too large for the scaled form throws out_of_range.
    EXPECT_THROW(util::TruncaValor(2, 1e20), std::out_of_range);
}

TEST(FatorPercentual, MarkUpAndMargin) {
    // P gives 1 plus the percent over 100 and N gives 1 minus it, so 30 gives 1.3 or 0.7; any
    // other code, lower case included, throws.
    EXPECT_DOUBLE_EQ(util::FatorPercentual("P", 30), 1.3);
    EXPECT_DOUBLE_EQ(util::FatorPercentual("N", 30), 0.7);
    EXPECT_DOUBLE_EQ(util::FatorPercentual("P", 0), 1);
    EXPECT_DOUBLE_EQ(util::FatorPercentual("N", 100), 0);
    EXPECT_THROW(util::FatorPercentual("X", 30), std::invalid_argument);
    EXPECT_THROW(util::FatorPercentual("p", 30), std::invalid_argument);
}

TEST(FormataValorAlinhado, MaskAndBlanks) {
    // The value is rounded to the decimals, written with a decimal comma and padded with blanks on
    // the left to the width. A width that is too small is exceeded, not cut, as 1234,50 shows.
    EXPECT_EQ(util::FormataValorAlinhado(10, 2, 12.345), "     12,35");
    EXPECT_EQ(util::FormataValorAlinhado(3, 2, 1234.5), "1234,50");
    EXPECT_EQ(util::FormataValorAlinhado(6, 0, 7.6), "     8");
    EXPECT_EQ(util::FormataValorAlinhado(8, 3, -1.5), "  -1,500");
}

TEST(FormataEncerrante, TotalizerReading) {
    // Readings get three decimals, a dot between thousands and at least two digits before it, so 0
    // gives 00.000,000.
    EXPECT_EQ(util::FormataEncerrante(1234.567), "01.234,567");
    EXPECT_EQ(util::FormataEncerrante(0), "00.000,000");
    EXPECT_EQ(util::FormataEncerrante(98765.4321), "98.765,432");
}

}  // namespace
