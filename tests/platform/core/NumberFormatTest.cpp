/*
 * Tests the number formatting and parsing functions, which use a comma for decimals and a dot for
 * thousands. FloatToStr writes up to 15 significant digits and turns to exponent form at 1E15 and
 * above and below 0,00001. FormatFloat applies masks with sections, literals and exponents.
 * TryStrToFloat and StrToFloat read the comma form back. Each table row runs as its own
 * parameterised case.
 */
#include "platform/core/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace {

struct FloatCase {
    double value;
    const char* text;
};

// gtest uses this to print a failing case as its value and expected text rather than raw bytes.
void PrintTo(const FloatCase& c, std::ostream* os) {
    *os << c.value << " -> " << c.text;
}

class FloatToStrTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatToStrTest, GeneralFormat) {
    EXPECT_EQ(rtl::FloatToStr(GetParam().value), GetParam().text);
}

// 1/3 shows 15 significant digits and 2/3 rounds its last digit up, while 0.1 + 0.2 prints as 0,3.
// Whole numbers show no decimal part.
INSTANTIATE_TEST_SUITE_P(
    Table, FloatToStrTest,
    ::testing::Values(
        FloatCase{0, "0"}, FloatCase{-0.0, "0"}, FloatCase{1, "1"}, FloatCase{-1, "-1"},
        FloatCase{1.5, "1,5"}, FloatCase{-1.239, "-1,239"}, FloatCase{0.1, "0,1"},
        FloatCase{0.1 + 0.2, "0,3"}, FloatCase{2.675, "2,675"}, FloatCase{1234567.89, "1234567,89"},
        FloatCase{100, "100"}, FloatCase{1.0 / 3, "0,333333333333333"},
        FloatCase{2.0 / 3, "0,666666666666667"}, FloatCase{999999999999999, "999999999999999"},
        FloatCase{1e15, "1E15"}, FloatCase{123456789012345678.0, "1,23456789012346E17"},
        FloatCase{-1e20, "-1E20"}, FloatCase{0.00001, "0,00001"}, FloatCase{0.0000123, "0,0000123"},
        FloatCase{0.0000099, "9,9E-6"}, FloatCase{1.5e-7, "1,5E-7"}, FloatCase{-2.5e-10, "-2,5E-10"},
        FloatCase{std::numeric_limits<double>::infinity(), "INF"},
        FloatCase{-std::numeric_limits<double>::infinity(), "-INF"}, FloatCase{std::nan(""), "NAN"}));

struct MaskCase {
    const char* mask;
    double value;
    const char* text;
};

void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << c.mask << " " << c.value << " -> " << c.text;
}

class FormatFloatTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(FormatFloatTest, DelphiMask) {
    EXPECT_EQ(rtl::FormatFloat(GetParam().mask, GetParam().value), GetParam().text)
        << "mask " << GetParam().mask << " value " << GetParam().value;
}

// In a mask, '0' is a required digit and '#' an optional one, a ',' turns on thousands grouping,
// and '.' marks the decimals. Halves round away from zero, so 2.675 gives 2,68, and a negative
// that rounds to zero loses its sign. Sections split by ';' serve positive, negative and zero
// values. The zero section is chosen after rounding, as -0.001 shows.
INSTANTIATE_TEST_SUITE_P(
    Masks, FormatFloatTest,
    ::testing::Values(
        // The value masks of the terminal settings.
        MaskCase{"###,###,###,##0.00", 0, "0,00"},
        MaskCase{"###,###,###,##0.00", 1234567.891, "1.234.567,89"},
        MaskCase{"###,###,###,##0.00", 12.5, "12,50"}, MaskCase{"###,###,###,##0.00", -1234.5, "-1.234,50"},
        MaskCase{"###,###,###,##0.00", 0.005, "0,01"}, MaskCase{"###,###,###,##0.00", -0.004, "0,00"},
        MaskCase{"###,###,###,##0.00", 2.675, "2,68"}, MaskCase{"###,###,###,##0.00", 1.005, "1,01"},
        MaskCase{"###,###,###,##0.00", 999.995, "1.000,00"},
        MaskCase{"###,###,###,##0.00", 123456789012.34, "123.456.789.012,34"},
        MaskCase{"###,###,###,##0.00", 98765432109876.5, "98.765.432.109.876,50"},
        MaskCase{"###,###,###,###0.000", 1234.5678, "1.234,568"},
        MaskCase{"###,###,###,###0.000", 0.5, "0,500"}, MaskCase{"###,###,###,####0.0000", 1.23456, "1,2346"},
        MaskCase{"###,###,###,#####0.00000", 1000, "1.000,00000"},
        // Percentages, quantities, totalizers.
        MaskCase{"##,##0.00", 18, "18,00"}, MaskCase{"##,##0.00", 1234567.5, "1.234.567,50"},
        MaskCase{"##,##0.00", -7.125, "-7,13"}, MaskCase{"0.000", 1234.5, "1234,500"},
        MaskCase{"0.000", -0.0004, "0,000"}, MaskCase{"0.000", 0.0005, "0,001"},
        MaskCase{"###,###,###0.000", 1500, "1.500,000"},
        // Optional digits, sections, literals, exponents, extremes.
        MaskCase{"0.##", 1, "1"}, MaskCase{"0.##", 1.5, "1,5"}, MaskCase{"0.0#", 1.256, "1,26"},
        MaskCase{"#.##", 0.5, ",5"}, MaskCase{"#", 0, ""}, MaskCase{"00000", 42, "00042"},
        MaskCase{"0.", 5.5, "6"}, MaskCase{"0", -2.5, "-3"}, MaskCase{"0.00;(0.00)", -3.5, "(3,50)"},
        MaskCase{"0.00;(0.00);'zero'", 0, "zero"}, MaskCase{"0.00;(0.00);'zero'", -0.001, "zero"},
        MaskCase{"0.00;;\"nada\"", 0, "nada"}, MaskCase{"'R$ '0.00", 9.9, "R$ 9,90"},
        MaskCase{"0.00 'kg'", 2, "2,00 kg"}, MaskCase{"0.00E+00", 1234, "1,23E+03"},
        MaskCase{"0.00E-00", 0.000123, "1,23E-04"}, MaskCase{"0.00E-0", 1234, "1,23E3"},
        MaskCase{"0.0E+0", 0, "0,0E+0"}, MaskCase{"0.00", 1e18, "1E18"}, MaskCase{"0.00", -2.5e20, "-2,5E20"},
        MaskCase{"", 1.5, "1,5"}));

TEST(TryStrToFloat, AcceptsRegionalForms) {
    struct {
        const char* text;
        double value;
    } cases[] = {{"1", 1},  {"-1,5", -1.5},  {"+2,25", 2.25},    {" 3,5 ", 3.5}, {",5", 0.5},
                 {"7,", 7}, {"1,5E3", 1500}, {"1,5e-3", 0.0015}, {"1E+2", 100}};
    for (const auto& c : cases) {
        double value = -99;
        EXPECT_TRUE(rtl::TryStrToFloat(c.text, value)) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

TEST(TryStrToFloat, RefusesOtherForms) {
    // A dot is refused whether it marks decimals or thousands, and so are hex, nan, a lone sign or
    // comma, and trailing text.
    for (const char* text :
         {"", " ", "1.5", "1.234,5", "abc", "1,5x", "-", ",", "1E", "1,5 2", "0x10", "nan"}) {
        // On refusal the output must keep its earlier value.
        double value = -99;
        EXPECT_FALSE(rtl::TryStrToFloat(text, value)) << text;
        EXPECT_EQ(value, -99) << text;
    }
    // Where TryStrToFloat returns false, StrToFloat throws invalid_argument.
    EXPECT_THROW(rtl::StrToFloat("1.5"), std::invalid_argument);
    EXPECT_DOUBLE_EQ(rtl::StrToFloat("2,5"), 2.5);
}

TEST(TryStrToFloat, ReadsBackWhatFloatToStrWrites) {
    // Compared through FloatToStr, because only 15 digits are written and the double read back may
    // differ from v in its last bits.
    for (double v : {0.1, -1234.5678, 1.0 / 3, 1e-7, 123456789012345678.0, 2.675}) {
        double back = 0;
        ASSERT_TRUE(rtl::TryStrToFloat(rtl::FloatToStr(v), back)) << v;
        EXPECT_EQ(rtl::FloatToStr(back), rtl::FloatToStr(v));
    }
}

}  // namespace
