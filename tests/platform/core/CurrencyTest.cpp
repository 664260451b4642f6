/*
 * Tests Currency, a fixed-point amount held as an integer scaled by 10000. FromDouble rounds to
 * four decimal places with halves going away from zero. Repeated sums stay exact, and a value that
 * is infinite in size or not a number throws out_of_range.
 */
#include "platform/core/Currency.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using rtl::Currency;

TEST(Currency, RoundsHalfAwayFromZeroToFourPlaces) {
    struct Case {
        double in;
        long long scaled;
    };
    const Case cases[] = {
        {0.0, 0},
        {1.0, 10000},
        {2.675, 26750},
        {0.00005, 1},
        {-0.00005, -1},
        {1.23456, 12346},
        {-1.23454, -12345},
        {0.1 + 0.2, 3000},
        {19.99 * 3, 599700},
        {123456789.1234, 1234567891234},
    };
    // For example, 1.23456 scaled is 12345.6 and rounds to 12346. The double for 0.1 + 0.2,
    // slightly above 0.3, still lands on 3000.
    for (const auto& c : cases) EXPECT_EQ(Currency::FromDouble(c.in).Scaled(), c.scaled) << c.in;
}

TEST(Currency, SumsDoNotDrift) {
    Currency total;
    for (int i = 0; i < 1000; ++i) total += Currency::FromDouble(0.1);
    EXPECT_EQ(total, Currency::FromDouble(100.0));
    EXPECT_DOUBLE_EQ((total - Currency::FromDouble(0.5)).ToDouble(), 99.5);
}

TEST(Currency, ValuesBeyondTheRangeAreRefused) {
    EXPECT_THROW(Currency::FromDouble(1e300), std::out_of_range);
    EXPECT_THROW(Currency::FromDouble(0.0 / 0.0), std::out_of_range);
}

}  // namespace
