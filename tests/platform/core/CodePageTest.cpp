/*
 * Tests FromUtf8 and ToUtf8, which convert between the program's UTF-8 text and single-byte code
 * pages: Windows-1252 and the 437, 850, 852 and 860 pages. It covers round trips, characters a
 * page lacks, malformed UTF-8 and long input.
 */
#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::CodePage;

TEST(CodePage, Windows1252RoundTripOfPortugueseText) {
    const std::string text = "Ação Café Pão Ç é ü ° € ‰ “aspas”";
    // Each accented letter becomes one byte, so the first four characters take exactly four bytes.
    const std::string bytes = platform::FromUtf8(text, CodePage::Cp1252);
    EXPECT_EQ(bytes.substr(0, 4), "A\xE7\xE3o");
    EXPECT_NE(bytes.find('\x80'), std::string::npos);  // the euro sign has a byte of its own
    EXPECT_EQ(platform::ToUtf8(bytes, CodePage::Cp1252), text);
}

TEST(CodePage, EveryWindows1252ByteSurvivesARoundTrip) {
    std::string all;
    // Bytes 1 to 255, each one of them, must convert to UTF-8 and come back unchanged.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = platform::ToUtf8(all, CodePage::Cp1252);
    EXPECT_EQ(platform::FromUtf8(utf8, CodePage::Cp1252), all);
}

TEST(CodePage, MissingCharactersAreTransliteratedOrMarked) {
    // CP437 has no euro sign and no "ã"; nothing may vanish.
    EXPECT_EQ(platform::FromUtf8("€5", CodePage::Cp437), "EUR5");
    // The check mark and the ideograph take three UTF-8 bytes each, yet each becomes a single '?'.
    const std::string marked = platform::FromUtf8("a✓b中c", CodePage::Cp850);
    EXPECT_EQ(marked, "a?b?c");
    const std::string cp1252 = platform::FromUtf8("x✓y", CodePage::Cp1252);
    EXPECT_EQ(cp1252, "x?y");
}

TEST(CodePage, PagesOfThePrinters) {
    EXPECT_EQ(platform::FromUtf8("Ç", CodePage::Cp437), "\x80");
    EXPECT_EQ(platform::FromUtf8("ã", CodePage::Cp850), "\xC6");
    EXPECT_EQ(platform::FromUtf8("ã", CodePage::Cp860), "\x84");
    EXPECT_EQ(platform::FromUtf8("ł", CodePage::Cp852), "\x88");
    EXPECT_EQ(platform::ToUtf8("\x80\x87", CodePage::Cp437), "Çç");
}

TEST(CodePage, MalformedUtf8BecomesQuestionMarks) {
    // An invalid byte and a sequence cut off at the end each give one '?'. With UTF-8 as the
    // target, they get a three-byte replacement sequence instead, and ToUtf8 does the same.
    EXPECT_EQ(platform::FromUtf8("a\xFF"
                                 "b\xC3",
                                 CodePage::Cp1252),
              "a?b?");
    EXPECT_EQ(platform::FromUtf8("a\xFF"
                                 "b",
                                 CodePage::Utf8),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(platform::ToUtf8("ok\xC3", CodePage::Utf8), "ok\xEF\xBF\xBD");
}

TEST(CodePage, LongTextsAreConvertedWhole) {
    std::string text;
    // 5000 repeats of three characters, each of which becomes one byte, giving 15000; the tail
    // check shows the end is not cut off.
    for (int i = 0; i < 5000; ++i) text += "çã✓";
    const std::string bytes = platform::FromUtf8(text, CodePage::Cp1252);
    ASSERT_EQ(bytes.size(), 15000u);
    EXPECT_EQ(bytes.substr(14997), "\xE7\xE3?");
}

}  // namespace
