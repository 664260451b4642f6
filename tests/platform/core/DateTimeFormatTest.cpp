/*
 * Tests FormatDateTime's tokens and DateTimeToStr on fixed moments. Dates come out as day, month
 * and year, with Portuguese day and month names. Quoted text passes through, and mm right after an
 * hour token means minutes.
 */
#include <gtest/gtest.h>

#include "platform/core/DateTime.h"
#include "platform/core/NumberFormat.h"

namespace {

TEST(FormatDateTime, Tokens) {
    // Month 3 and minute 8 differ, so the cases show which one mm stands for; millisecond 45 shows
    // zzz padding to three digits.
    const rtl::TDateTime value = rtl::EncodeDateTime(2024, 3, 5, 7, 8, 9, 45);
    struct {
        const char* format;
        const char* text;
    } cases[] = {{"dd/mm/yyyy", "05/03/2024"},
                 {"d/m/yy", "5/3/24"},
                 {"hh:nn:ss", "07:08:09"},
                 {"h:n:s", "7:8:9"},
                 {"hh:mm", "07:08"},
                 {"HH:MM", "07:08"},
                 {"zzz", "045"},
                 {"z", "45"},
                 {"yyyymmdd", "20240305"},
                 {"mm/dd/yyyy", "03/05/2024"},
                 {"ddd dddd", "ter terça-feira"},
                 {"mmm mmmm", "mar março"},
                 {"'dia' dd", "dia 05"},
                 {"\"h\"hh", "h07"},
                 {"c", "05/03/2024 07:08:09"},
                 {"ddddd", "05/03/2024"},
                 {"t", "07:08"},
                 {"tt", "07:08:09"},
                 {"yyyy-mm-dd hh:nn", "2024-03-05 07:08"}};
    for (const auto& c : cases) EXPECT_EQ(rtl::FormatDateTime(c.format, value), c.text) << c.format;
}

TEST(DateTimeToStr, LeavesOutMidnight) {
    // A value with no time part prints only the date, but one second past midnight already adds
    // the time. Day 0 is 30/12/1899, and 0.5 is noon of that day.
    EXPECT_EQ(rtl::DateTimeToStr(rtl::EncodeDate(2024, 12, 31)), "31/12/2024");
    EXPECT_EQ(rtl::DateTimeToStr(rtl::EncodeDateTime(2024, 12, 31, 0, 0, 1)), "31/12/2024 00:00:01");
    EXPECT_EQ(rtl::DateTimeToStr(rtl::EncodeDateTime(2000, 2, 29, 23, 59, 59)), "29/02/2000 23:59:59");
    EXPECT_EQ(rtl::DateTimeToStr(0), "30/12/1899");
    EXPECT_EQ(rtl::DateTimeToStr(0.5), "30/12/1899 12:00:00");
}

}  // namespace
