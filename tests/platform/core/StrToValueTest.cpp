/*
 * Tests the strict text-to-value parsers. StrToInt takes a decimal with an optional sign and
 * surrounding blanks, within the 32-bit range. StrToDate takes day/month/year separated by '/',
 * and StrToTime takes hours:minutes with optional seconds. Any other input throws
 * invalid_argument.
 */
#include "platform/core/StrToValue.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(StrToInt, DigitsWithSignAndBlanksInTheIntegerRange) {
    // The lowest value is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // in a 32-bit int.
    struct Caso {
        const char* texto;
        std::int32_t valor;
    } aceitos[] = {{"0", 0},
                   {"42", 42},
                   {" -7 ", -7},
                   {"+15", 15},
                   {"2147483647", 2147483647},
                   {"-2147483648", -2147483647 - 1},
                   {"007", 7}};
    for (const Caso& c : aceitos) EXPECT_EQ(rtl::StrToInt(c.texto), c.valor) << c.texto;
    for (const char* texto :
         {"", " ", "-", "1.0", "1,0", "1A", "2147483648", "-2147483649", "1 2", "99999999999999999999999"}) {
        try {
            rtl::StrToInt(texto);
            ADD_FAILURE() << texto;
        } catch (const std::invalid_argument& e) {
            // The message quotes the rejected text exactly as it was given, even when it is empty.
            EXPECT_EQ(std::string(e.what()), std::string("'") + texto + "' não é um valor inteiro válido");
        }
    }
}

TEST(StrToDate, DayMonthYearWithTheRegionalSeparator) {
    EXPECT_EQ(rtl::StrToDate("13/12/2026"), rtl::EncodeDate(2026, 12, 13));
    EXPECT_EQ(rtl::StrToDate("1/2/2024"), rtl::EncodeDate(2024, 2, 1));
    // Blanks around the date are allowed, and a two-digit year becomes 2024 here, but years of
    // three or five digits are refused.
    EXPECT_EQ(rtl::StrToDate(" 29/02/24 "), rtl::EncodeDate(2024, 2, 29));
    for (const char* texto : {"", "13-12-2026", "2026/12/13", "32/01/2026", "29/02/2026", "13/13/2026",
                              "13/12/226", "13/12", "13/12/2026 10:00", "0/1/2026", "1/1/00000"}) {
        EXPECT_THROW(rtl::StrToDate(texto), std::invalid_argument) << texto;
    }
}

TEST(StrToTime, HoursMinutesAndOptionalSeconds) {
    EXPECT_EQ(rtl::StrToTime("10:30:15"), rtl::EncodeTime(10, 30, 15));
    EXPECT_EQ(rtl::StrToTime("7:05"), rtl::EncodeTime(7, 5, 0));
    EXPECT_EQ(rtl::StrToTime("23:59:59"), rtl::EncodeTime(23, 59, 59));
    // Hour 24 and minute or second 60 are out of range, and a dot is not accepted as the
    // separator.
    for (const char* texto : {"", "24:00", "10:60", "10:30:60", "10", "10:30:15:01", "10.30", "a:b"}) {
        EXPECT_THROW(rtl::StrToTime(texto), std::invalid_argument) << texto;
    }
}

}  // namespace
