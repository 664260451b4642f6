/*
 * Tests date helpers on date-time values that hold whole days before the point and the time of day
 * as the fraction after it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "data/util/Library.h"
#include "platform/core/DateTime.h"

namespace {

TEST(DataAtualHoraAtual, DayAndFraction) {
    const rtl::TDateTime before = rtl::Now();
    const rtl::TDateTime day = util::DataAtual();
    const rtl::TDateTime time = util::HoraAtual();
    // The current date has no fraction and the current time has no whole days.
    EXPECT_EQ(day, std::trunc(day));
    EXPECT_GE(time, 0);
    EXPECT_LT(time, 1);
    EXPECT_GE(day, std::trunc(before));
    EXPECT_LE(day, std::trunc(before) + 1);  // the clock may pass midnight between the calls
    EXPECT_GT(day, rtl::EncodeDate(2020, 1, 1));
}

TEST(MonthRoutines, FirstAndLastDayKeepTheTime) {
    const rtl::TDateTime value = rtl::EncodeDateTime(2024, 2, 17, 13, 45, 0);
    const rtl::TDateTime time = rtl::EncodeTime(13, 45, 0);
    // Only the day changes, so 13:45 stays in the result, and February 2024 ends on the 29th.
    EXPECT_DOUBLE_EQ(util::PrimeiroDiaMes(value), rtl::EncodeDate(2024, 2, 1) + time);
    EXPECT_DOUBLE_EQ(util::UltimoDiaMes(value), rtl::EncodeDate(2024, 2, 29) + time);
    // A value with no time part keeps none; 2023 is not a leap year, so February ends on the 28th.
    EXPECT_DOUBLE_EQ(util::UltimoDiaMes(rtl::EncodeDate(2023, 2, 3)), rtl::EncodeDate(2023, 2, 28));
    EXPECT_DOUBLE_EQ(util::UltimoDiaMes(rtl::EncodeDate(2023, 4, 3)), rtl::EncodeDate(2023, 4, 30));
    EXPECT_DOUBLE_EQ(util::UltimoDiaMes(rtl::EncodeDate(2023, 12, 3)), rtl::EncodeDate(2023, 12, 31));
}

TEST(AnoBissexto, GregorianRule) {
    EXPECT_TRUE(util::AnoBissexto(rtl::EncodeDate(2024, 6, 1)));
    EXPECT_FALSE(util::AnoBissexto(rtl::EncodeDate(2023, 6, 1)));
    // 1900 divides by 100 but not by 400, so it is not leap; 2000 divides by 400, so it is.
    EXPECT_FALSE(util::AnoBissexto(rtl::EncodeDate(1900, 6, 1)));
    EXPECT_TRUE(util::AnoBissexto(rtl::EncodeDate(2000, 6, 1)));
}

}  // namespace
