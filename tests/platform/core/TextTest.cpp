/*
 * Tests the text helpers: trimming variants, digit extraction, zero padding, and case folding and
 * comparison for ASCII letters only. Apart from PadLeftZeros, which counts UTF-8 characters, they
 * work on single bytes. Multibyte characters and single-byte accented letters are left as they
 * are.
 */
#include "platform/core/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace std::string_literals;

struct TrimCase {
    std::string text;
    std::string trim;      // blanks and control characters
    std::string left;      // TrimLeft
    std::string right;     // TrimRight
    std::string blankTab;  // only blanks and tabs
};

TEST(Text, TrimVariantsTakeOffTheirOwnBlanksOnly) {
    // Trim and Trimmed remove bytes up to the space, so NUL and CR LF go but 0x7F stays, while
    // TrimBlanksAndTabs removes only spaces and tabs. A no-break space is two bytes above 0x7F and
    // is always kept.
    const TrimCase cases[] = {
        {"", "", "", "", ""},
        {"   ", "", "", "", ""},
        {" a b ", "a b", "a b ", " a b", "a b"},
        {"\t12\t", "12", "12\t", "\t12", "12"},
        {"\r\nx\r\n", "x", "x\r\n", "\r\nx", "\r\nx\r\n"},
        {"\x01\x1F"
         "x\x7F\x1A",
         "x\x7F", "x\x7F\x1A", "\x01\x1Fx\x7F", "\x01\x1Fx\x7F\x1A"},
        {"\0a\0"s, "a", "a\0"s, "\0a"s, "\0a\0"s},
        {" São Paulo ", "São Paulo", "São Paulo ", " São Paulo", "São Paulo"},
        {"\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0",
         "\xC2\xA0x\xC2\xA0"},  // a no-break space is a character, not a blank
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(platform::Trim(c.text), c.trim);
        EXPECT_EQ(platform::Trimmed(c.text), c.trim);
        EXPECT_EQ(platform::TrimLeft(c.text), c.left);
        EXPECT_EQ(platform::TrimRight(c.text), c.right);
        EXPECT_EQ(platform::TrimBlanksAndTabs(c.text), c.blankTab);
    }
}

TEST(Text, TrimWhereUsesTheCallersBlanks) {
    const auto semicolon = [](char c) { return c == ';'; };
    // Only the predicate decides, so the spaces stay because they are not ';'.
    EXPECT_EQ(platform::TrimWhere(";; a ;", semicolon), " a ");
    EXPECT_EQ(platform::TrimWhere(";;", semicolon), "");
}

TEST(Text, DigitsOnlyAndAllDigits) {
    struct Case {
        std::string text;
        std::string digits;
        bool all;
    };
    // Only the ASCII digits 0 to 9 count, and AllDigits is false for an empty string.
    const Case cases[] = {
        {"", "", false},
        {"0123456789", "0123456789", true},
        {"12.345.678/0001-90", "12345678000190", false},  // the suite's SomenteDigitos
        {"(11) 9876-5432 ramal ²", "1198765432", false},
        {" 42 ", "42", false},
        {"n\xC2\xBA 7\xC2\xB2", "7", false},  // "nº 7²": the superscript two is no digit
        {"\xD9\xA3", "", false},              // an Arabic-Indic three neither
        {"sem dígitos", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(platform::DigitsOnly(c.text), c.digits);
        EXPECT_EQ(platform::AllDigits(c.text), c.all);
    }
}

TEST(Text, PadLeftZerosCountsCharactersAndNeverCuts) {
    struct Case {
        std::string text;
        std::size_t width;
        std::string padded;
    };
    // The width counts UTF-8 characters, not bytes: 'ção' is three characters, so two zeros bring
    // it to five. Text at or over the width comes back unchanged.
    const Case cases[] = {
        {"", 3, "000"},          {"", 0, ""}, {"7", 3, "007"}, {"123", 3, "123"},  // already at the width
        {"123456", 4, "123456"},                                                   // longer: whole
        {" 5", 4, "00 5"},                                                         // nothing trimmed
        {"ção", 5, "00ção"},  // three characters, five bytes
        {"çãoé", 3, "çãoé"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(platform::PadLeftZeros(c.text, c.width), c.padded);
    }
}

}  // namespace

// Only A-Z and a-z change case, and by the same rule EqualsNoCase and LessNoCase ignore case for
// those letters alone.
TEST(Text, CaseOfAsciiLettersOnly) {
    struct Case {
        std::string text;
        std::string upper;
        std::string lower;
    };
    const Case cases[] = {
        {"", "", ""},
        {"enderEmit", "ENDEREMIT", "enderemit"},
        {"PPPoE az_AZ@[`{", "PPPOE AZ_AZ@[`{", "pppoe az_az@[`{"},  // the neighbours of A-Z and a-z stay
        {"ção É", "çãO É", "ção É"},                                // multibyte letters stay as they are
        {"\xE7\xE3o", "\xE7\xE3O", "\xE7\xE3o"},                    // and so do Windows-1252 ones
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(platform::AsciiUpper(c.text), c.upper);
        EXPECT_EQ(platform::AsciiLower(c.text), c.lower);
        EXPECT_TRUE(platform::EqualsNoCase(c.text, c.upper));
        EXPECT_TRUE(platform::EqualsNoCase(c.lower, c.upper));
        EXPECT_FALSE(platform::LessNoCase(c.text, c.upper));
        EXPECT_FALSE(platform::LessNoCase(c.upper, c.text));
    }
    EXPECT_FALSE(platform::EqualsNoCase("abc", "abd"));
    EXPECT_FALSE(platform::EqualsNoCase("abc", "ab"));
    EXPECT_FALSE(platform::EqualsNoCase("ç", "Ç"));  // not an ASCII letter
    // LessNoCase compares after upper-casing, so 'b' becomes 'B' and sorts before '_'. A shorter
    // prefix sorts first, as 'a' before 'AB' shows.
    EXPECT_TRUE(platform::LessNoCase("ab", "A_B"));  // 'B' < '_' once upper-cased, where 'b' > '_'
    EXPECT_FALSE(platform::LessNoCase("A_B", "ab"));
    EXPECT_TRUE(platform::LessNoCase("a", "AB"));
}
