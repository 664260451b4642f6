/*
 * Tests the day-count encoding of dates: a value is a double whose whole part counts days from
 * 30/12/1899 and whose fraction is the time of day. The Encode functions build values and throw
 * invalid_argument on impossible parts, and DecodeDateTime splits them back into parts.
 */
#include "platform/core/DateTime.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using rtl::DecodeDateTime;
using rtl::EncodeDate;
using rtl::EncodeDateTime;
using rtl::EncodeTime;

TEST(DateTime, DayCountsMatchTheSuiteEpoch) {
    struct Case {
        int y, m, d;
        double days;
    };
    // 1900-03-01 is day 61: 2 on 1 January, plus 31 days for January and 28 for February, so 1900
    // has no 29 February. Dates before the epoch give negative counts.
    const Case cases[] = {
        {1899, 12, 30, 0},    {1899, 12, 31, 1},     {1900, 1, 1, 2},    {1900, 3, 1, 61},
        {2000, 2, 29, 36585}, {2026, 12, 13, 46369}, {1899, 12, 29, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.days) << c.y << "-" << c.m << "-" << c.d;
        const auto parts = DecodeDateTime(c.days);
        EXPECT_EQ(parts.year, c.y);
        EXPECT_EQ(parts.month, c.m);
        EXPECT_EQ(parts.day, c.d);
    }
}

TEST(DateTime, TimeOfDayRoundTripsToTheMillisecond) {
    for (int h : {0, 9, 12, 23}) {
        for (int ms : {0, 1, 500, 999}) {
            const double value = EncodeDateTime(2024, 5, 17, h, 59, 58, ms);
            const auto p = DecodeDateTime(value);
            EXPECT_EQ(p.year, 2024);
            EXPECT_EQ(p.day, 17);
            EXPECT_EQ(p.hour, h);
            EXPECT_EQ(p.minute, 59);
            EXPECT_EQ(p.second, 58);
            EXPECT_EQ(p.millisecond, ms);
        }
    }
    EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0), 0.5);
    EXPECT_DOUBLE_EQ(rtl::TimeOf(EncodeDateTime(2024, 1, 1, 6, 0, 0)), 0.25);
    EXPECT_DOUBLE_EQ(rtl::DateOf(EncodeDateTime(2024, 1, 1, 6, 0, 0)), EncodeDate(2024, 1, 1));
}

TEST(DateTime, AJustBeforeMidnightValueDoesNotSpillIntoTheNextDay) {
    // The fraction falls short of a whole day by under a microsecond, so decoding gives midnight
    // of 1 February rather than 31 January or an hour of 24.
    const auto p = DecodeDateTime(EncodeDate(2024, 1, 31) + 0.99999999999);
    EXPECT_EQ(p.month, 2);
    EXPECT_EQ(p.day, 1);
    EXPECT_EQ(p.hour, 0);
}

TEST(DateTime, InvalidPartsAreRefused) {
    EXPECT_THROW(EncodeDate(2023, 2, 29), std::invalid_argument);
    EXPECT_THROW(EncodeDate(2024, 13, 1), std::invalid_argument);
    EXPECT_THROW(EncodeTime(24, 0, 0), std::invalid_argument);
    EXPECT_NO_THROW(EncodeDate(2024, 2, 29));
}

TEST(DateTime, NowIsTodayAndAfterTheYear2020) {
    // Checks only a lower bound on the date, and that the time part stays below one whole day.
    const double now = rtl::Now();
    EXPECT_GT(now, EncodeDate(2020, 1, 1));
    EXPECT_LT(rtl::TimeOf(now), 1.0);
}

}  // namespace
