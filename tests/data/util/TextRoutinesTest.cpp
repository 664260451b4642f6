/*
 * Tests text helpers that count characters rather than UTF-8 bytes. They cover padding with zeros
 * or blanks, cutting to a size, replacing one character, a reversible scramble with a one-byte
 * key, dropping menu shortcuts, reading a slash-separated field and checking a GTIN.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "data/util/Library.h"

namespace {

TEST(CompletaZeros, TrimsThenPadsNeverCuts) {
    struct {
        const char* text;
        int width;
        const char* result;
    } cases[] = {{" 12 ", 5, "00012"}, {"123456", 4, "123456"}, {"", 3, "000"}, {"\t7\r\n", 3, "007"},
                 {"1 2", 5, "001 2"},  {"ção", 5, "00ção"},     {"5", 0, "5"},  {"5", -1, "5"}};
    // Blanks, tabs and line breaks at both ends go first, and inner ones stay. Zeros then go on
    // the left up to the width in characters, so ção gets two. A longer text, or a width of zero
    // or less, leaves the text as it is.
    for (const auto& c : cases) EXPECT_EQ(util::CompletaZeros(c.text, c.width), c.result) << c.text;
}

TEST(SubstituiCaractere, ReplacesOneCharacterByAnyText) {
    EXPECT_EQ(util::SubstituiCaractere("1.234,56", ".", ""), "1234,56");
    EXPECT_EQ(util::SubstituiCaractere("1234,56", ",", "."), "1234.56");
    EXPECT_EQ(util::SubstituiCaractere("a-b-c", "-", "--"), "a--b--c");
    // ã is one character though it takes two bytes in UTF-8, so it matches; é is left alone.
    EXPECT_EQ(util::SubstituiCaractere("pão é pão", "ã", "a"), "pao é pao");
    EXPECT_EQ(util::SubstituiCaractere("abab", "ab", "x"), "abab");  // not one character: no match
    EXPECT_EQ(util::SubstituiCaractere("abc", "", "x"), "abc");
}

TEST(CodificaTexto, IsItsOwnInverseBelow256) {
    // Each character code is XORed with the key, so a second pass with the same key restores the
    // text while codes stay below 256; A, 0x41, with key 0x03 gives 0x42, B.
    for (const char* text : {"BE091010100011200338", "123456,78", "Ação çé ü", "", "~ !\"#"}) {
        for (unsigned char key : {0x03, 0x5A, 0xFF}) {
            const std::string scrambled = util::CodificaTexto(text, key);
            EXPECT_EQ(util::CodificaTexto(scrambled, key), text) << text << " key " << int(key);
        }
    }
    EXPECT_EQ(util::CodificaTexto("A", 0x03), "B");
    EXPECT_EQ(util::CodificaTexto("a", 0x80), "\xC3\xA1");  // 0x61 ^ 0x80 = U+00E1 "á"
    // Characters from 256 up lose their upper byte: U+20AC (euro) -> 0xAC ^ 0 = U+00AC.
    EXPECT_EQ(util::CodificaTexto("€", 0x00), "¬");
}

TEST(CompletaEspacosAndAjustaTamanho, PadInCharacters) {
    // Mode 0 pads on the left and 1 on the right, counting characters; a longer text is not cut.
    EXPECT_EQ(util::CompletaEspacos("ab", 0, 5), "   ab");
    EXPECT_EQ(util::CompletaEspacos("ab", 1, 5), "ab   ");
    EXPECT_EQ(util::CompletaEspacos("ção", 1, 4), "ção ");
    EXPECT_EQ(util::CompletaEspacos("abcdef", 0, 3), "abcdef");
    // AjustaTamanho cuts to the size in characters or pads on the right with question marks.
    EXPECT_EQ(util::AjustaTamanho("abcdef", 3), "abc");
    EXPECT_EQ(util::AjustaTamanho("ab", 4), "ab??");
    EXPECT_EQ(util::AjustaTamanho("ação", 2), "aç");
    EXPECT_EQ(util::AjustaTamanho("x", 0), "");
}

TEST(RemoveAtalho, DropsAmpersandsAndDoublesTheFirstCharacter) {
    // Ampersands are dropped. When the ampersand is not at the start, the text's first character
    // also appears twice, as EEncerrar and ÇÇa show.
    EXPECT_EQ(util::RemoveAtalho("&Encerrar"), "Encerrar");
    EXPECT_EQ(util::RemoveAtalho("E&ncerrar"), "EEncerrar");
    EXPECT_EQ(util::RemoveAtalho("Ç&a"), "ÇÇa");
    EXPECT_EQ(util::RemoveAtalho(""), "");
}

TEST(CampoSeparadoPorBarra, FieldsFromOne) {
    // Fields count from 1; index 0 gives the first field and an index past the end gives the last.
    EXPECT_EQ(util::CampoSeparadoPorBarra(1, "10/20/30"), 10);
    EXPECT_EQ(util::CampoSeparadoPorBarra(3, "10/20/30"), 30);
    EXPECT_EQ(util::CampoSeparadoPorBarra(7, "10/20/30"), 30);
    EXPECT_EQ(util::CampoSeparadoPorBarra(0, "10/20/30"), 10);
    EXPECT_EQ(util::CampoSeparadoPorBarra(1, "42"), 42);
    // A field that is not a number, or is empty, throws invalid_argument.
    EXPECT_THROW(util::CampoSeparadoPorBarra(2, "10/x/30"), std::invalid_argument);
    EXPECT_THROW(util::CampoSeparadoPorBarra(2, "10//30"), std::invalid_argument);
}

TEST(GTINValido, Ean13CheckDigit) {
    // Valid codes have thirteen digits, the last being the check digit. For 789100031550 the
    // digits weighted 1,3,1,3 and so on sum to 73, so the check digit is 10 minus 3, which is 7.
    // Twelve or fourteen digits, or a letter, fail.
    EXPECT_TRUE(util::GTINValido("7891000315507"));
    EXPECT_TRUE(util::GTINValido("4006381333931"));
    EXPECT_FALSE(util::GTINValido("7891000315508"));
    EXPECT_FALSE(util::GTINValido("789100031550"));
    EXPECT_FALSE(util::GTINValido("78910003155070"));
    EXPECT_FALSE(util::GTINValido("789100031550A"));
}

}  // namespace
