// Column counts per font and model, padded blocks, and the code-page conversion of the text.
#include <gtest/gtest.h>

#include "sat/escpos/FiscalPosPrinter.h"

namespace sat {
namespace {

using M = TFiscalPosPrinterModelo;
using P = TFiscalPosPaginaCodigo;

// Expected column counts for one model at a given normal-font width.
struct Colunas {
    M modelo;
    int normal;
    int condensada;
    int expandida;
};

// gtest hook that names each parameter by model number and normal width in test output.
void PrintTo(const Colunas& c, std::ostream* os) {
    *os << static_cast<int>(c.modelo) << "/" << c.normal;
}

class EscPosColumnCases : public ::testing::TestWithParam<Colunas> {};

// A line tag draws as many '-' or '=' as the font in force has columns. <c> and </fb> give the
// condensed count and <e> the expanded one, while </e>, and <n> with </fn> after <c><e>, bring
// back the normal count. In the Epson cases condensed is four thirds of normal rounded down (40
// gives 53) and expanded is half.
TEST_P(EscPosColumnCases, FontsHaveTheirColumnCountsAndLinesFollowTheFontInForce) {
    const Colunas& c = GetParam();
    TFiscalPosPrinter p;
    p.SetModelo(c.modelo);
    p.SetColunasFonteNormal(c.normal);
    EXPECT_EQ(p.ColunasFonteCondensada(), c.condensada);
    EXPECT_EQ(p.ColunasFonteExpandida(), c.expandida);
    p.SetIgnorarTags(true);  // only the drawn characters
    EXPECT_EQ(p.CodificarTexto("</linha_simples>"), std::string(static_cast<std::size_t>(c.normal), '-'));
    EXPECT_EQ(p.CodificarTexto("<c></linha_simples>"),
              std::string(static_cast<std::size_t>(c.condensada), '-'));
    EXPECT_EQ(p.CodificarTexto("</fb></linha_dupla>"),
              std::string(static_cast<std::size_t>(c.condensada), '='));
    EXPECT_EQ(p.CodificarTexto("<e></linha_dupla>"), std::string(static_cast<std::size_t>(c.expandida), '='));
    EXPECT_EQ(p.CodificarTexto("<e></e></linha_simples>"),
              std::string(static_cast<std::size_t>(c.normal), '-'));
    EXPECT_EQ(p.CodificarTexto("<c><e><n></fn></linha_simples>"),
              std::string(static_cast<std::size_t>(c.normal), '-'));
}

// Daruma has its own condensed counts (48 gives 57, not 64).
INSTANTIATE_TEST_SUITE_P(
    Models, EscPosColumnCases,
    ::testing::Values(Colunas{M::ppEscPosEpson, 48, 64, 24}, Colunas{M::ppEscPosEpson, 40, 53, 20},
                      Colunas{M::ppEscPosEpson, 42, 56, 21}, Colunas{M::ppEscBematech, 48, 64, 24},
                      Colunas{M::ppEscElgin, 48, 64, 24}, Colunas{M::ppEscDiebold, 48, 64, 24},
                      Colunas{M::ppEscDaruma, 48, 57, 24}, Colunas{M::ppEscDaruma, 40, 47, 20},
                      Colunas{M::ppTexto, 48, 64, 24}));

// With 10 columns, <ae>, <ad> and <ce> pad with spaces to the left, right or centre, the odd space
// going right ("abc" gets 3 before and 4 after). Tags match in any letter case, escape bytes do
// not count, expanded text has half the columns ("ab" gets 3 spaces in 5), and text wider than the
// line is not padded.
TEST(EscPosPaddedBlocks, AlignToTheColumnCountInForce) {
    TFiscalPosPrinter p;
    p.SetModelo(M::ppEscPosEpson);
    p.SetColunasFonteNormal(10);
    // The bold-on bytes, "ab" and the start of bold-off; its zero byte is appended below, since
    // inside a literal it would end the string.
    const std::string negrito =
        "\x1B"
        "E\x01"
        "ab\x1B"
        "E";
    EXPECT_EQ(p.CodificarTexto("<ae>ab</ae>|"), "ab        |");
    EXPECT_EQ(p.CodificarTexto("<ad>ab</ad>|"), "        ab|");
    EXPECT_EQ(p.CodificarTexto("<ce>abc</ce>|"), "   abc    |");
    EXPECT_EQ(p.CodificarTexto("<CE><n>ab</n></ce>"), "    " + negrito + std::string(1, '\0') + "    ");
    EXPECT_EQ(p.CodificarTexto("<e><ad>ab</ad>"),
              "\x1D!\x10"
              "   ab");
    EXPECT_EQ(p.CodificarTexto("<ce>texto mais largo</ce>"), "texto mais largo");
}

// Padding counts UTF-8 characters: "ação" is 4 characters in 6 bytes, so 6 columns add 2 spaces.
TEST(EscPosPaddedBlocks, Utf8PageCountsCharactersNotBytes) {
    TFiscalPosPrinter p;
    p.SetModelo(M::ppTexto);
    p.SetColunasFonteNormal(6);
    p.SetPaginaDeCodigo(P::pcUTF8);
    EXPECT_EQ(p.CodificarTexto("<ad>ação</ad>"), "  ação");
}

struct Pagina {
    P pagina;
    std::string bytes;
};

void PrintTo(const Pagina& c, std::ostream* os) {
    *os << NumeroPaginaCodigo(c.pagina);
}

class EscPosCodePageCases : public ::testing::TestWithParam<Pagina> {};

// The same accented text in each page: each code page gives its own bytes, pcNone drops the
// accents, and pcUTF8 passes the text unchanged.
TEST_P(EscPosCodePageCases, AccentedPortugueseTextInThePrintersPage) {
    TFiscalPosPrinter p;
    p.SetModelo(M::ppEscPosEpson);
    p.SetPaginaDeCodigo(GetParam().pagina);
    // The bold-off sequence gets an explicit length of 3 so its trailing zero byte is kept.
    EXPECT_EQ(p.CodificarTexto("<n>Ação É</n>"),
              "\x1B"
              "E\x01" +
                  GetParam().bytes +
                  std::string("\x1B"
                              "E\0",
                              3));
}

INSTANTIATE_TEST_SUITE_P(Pages, EscPosCodePageCases,
                         ::testing::Values(Pagina{P::pc850, "A\x87\xC6o \x90"},
                                           Pagina{P::pc860, "A\x87\x84o \x90"},
                                           Pagina{P::pc1252, "A\xE7\xE3o \xC9"}, Pagina{P::pcNone, "Acao E"},
                                           Pagina{P::pcUTF8, "Ação É"}));

// Under pcNone, accented letters lose their accent and a character with no plain letter, such as
// the euro sign, becomes a space; the arguments true, false leave the text unconverted.
TEST(EscPosCodePage, MoreLettersOfTheReceipt) {
    TFiscalPosPrinter p;
    p.SetPaginaDeCodigo(P::pc850);
    EXPECT_EQ(p.CodificarTexto("ELETRÔNICO NÃO acréscimo"), "ELETR\xE2NICO N\xC7O acr\x82scimo");
    p.SetPaginaDeCodigo(P::pc1252);
    EXPECT_EQ(p.CodificarTexto("ELETRÔNICO NÃO acréscimo"), "ELETR\xD4NICO N\xC3O acr\xE9scimo");
    p.SetPaginaDeCodigo(P::pcNone);
    EXPECT_EQ(p.CodificarTexto("Dedução € ñ"), "Deducao   n");
    EXPECT_EQ(p.CodificarTexto("sem conversão", true, false), "sem conversão");
}

// A character the page lacks takes one column, as the receipt laid it out: its
// base letter when it is an accented letter, else "?", never a transliteration.
TEST(EscPosCodePage, MissingCharactersKeepTheLineWidth) {
    // "Total € 1,00 Ãã“" right-aligned in condensed mode must come to exactly 64 bytes on every
    // page, which holds only if each missing character becomes one byte.
    for (const P pagina : {P::pc437, P::pc850, P::pc852, P::pc860, P::pc1252, P::pcNone}) {
        TFiscalPosPrinter p;
        p.SetModelo(M::ppTexto);
        p.SetColunasFonteNormal(48);
        p.SetPaginaDeCodigo(pagina);
        const std::string linha =
            p.CodificarTexto("<c><ad>Total \xE2\x82\xAC 1,00 \xC3\x83\xC3\xA3\xE2\x80\x9C</ad></c>");
        EXPECT_EQ(linha.size(), 64u) << NumeroPaginaCodigo(pagina);
        // A 4-byte character and a malformed byte.
        EXPECT_EQ(p.CodificarTexto("x\xF0\x9F\x98\x80y\xFFz"), pagina == P::pcNone ? "x y z" : "x?y?z")
            << NumeroPaginaCodigo(pagina);
    }
}

// The euro sign and the curly quote become '?' on pages that lack them, or a space in pcNone; Ã
// and ã become the page's own bytes or, where it lacks them, A and a.
TEST(EscPosCodePage, EachMissingCharacterBecomesOne) {
    struct Case {
        P pagina;
        std::string bytes;  // of "€Ãã“"
    };
    for (const Case& c :
         {Case{P::pc437, "?Aa?"}, Case{P::pc850, "?\xC7\xC6?"}, Case{P::pc852, "?Aa?"},
          Case{P::pc860, "?\x8E\x84?"}, Case{P::pc1252, "\x80\xC3\xE3\x93"}, Case{P::pcNone, " Aa "}}) {
        TFiscalPosPrinter p;
        p.SetPaginaDeCodigo(c.pagina);
        EXPECT_EQ(p.CodificarTexto("\xE2\x82\xAC\xC3\x83\xC3\xA3\xE2\x80\x9C"), c.bytes)
            << NumeroPaginaCodigo(c.pagina);
    }
}

// Reset (ESC @), then ESC 2 when the line spacing is 0 or ESC 3 with the spacing (30 is 0x1E),
// then ESC t with the page's table, which is left out for pcUTF8 and pcNone; the plain-text model
// sends nothing.
TEST(EscPosCodePage, InitialisationSelectsThePage) {
    struct Case {
        M modelo;
        P pagina;
        std::uint8_t espaco;
        std::string bytes;
    };
    for (const Case& c : {Case{M::ppEscPosEpson, P::pc437, 0,
                               "\x1B\x40\x1B"
                               "2\x1Bt" +
                                   std::string(1, '\0')},
                          Case{M::ppEscPosEpson, P::pc850, 0,
                               "\x1B\x40\x1B"
                               "2\x1Bt\x02"},
                          Case{M::ppEscPosEpson, P::pc852, 30,
                               "\x1B\x40\x1B"
                               "3\x1E\x1Bt\x12"},
                          Case{M::ppEscPosEpson, P::pc860, 0,
                               "\x1B\x40\x1B"
                               "2\x1Bt\x03"},
                          Case{M::ppEscPosEpson, P::pc1252, 0,
                               "\x1B\x40\x1B"
                               "2\x1Bt\x10"},
                          Case{M::ppEscPosEpson, P::pcUTF8, 0,
                               "\x1B\x40\x1B"
                               "2"},
                          Case{M::ppEscPosEpson, P::pcNone, 0,
                               "\x1B\x40\x1B"
                               "2"},
                          Case{M::ppEscBematech, P::pc850, 0,
                               "\x1B\x40\x1B"
                               "2\x1Bt\x02"},
                          Case{M::ppTexto, P::pc850, 0, ""}}) {
        TFiscalPosPrinter p;
        p.SetModelo(c.modelo);
        p.SetPaginaDeCodigo(c.pagina);
        p.SetEspacoEntreLinhas(c.espaco);
        // </zera> in the text produces the reset and initialisation bytes.
        EXPECT_EQ(p.CodificarTexto("</zera>"), c.bytes) << NumeroPaginaCodigo(c.pagina);
    }
}

}  // namespace
}  // namespace sat
