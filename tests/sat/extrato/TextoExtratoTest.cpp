#include "sat/extrato/TextoExtrato.h"

#include <gtest/gtest.h>

#include "platform/core/DateTime.h"

namespace {

using namespace sat::extrato;
using rtl::Currency;

struct CasoJustifica {
    const char* texto;
    int largura;
    const char* esperado;
};

void PrintTo(const CasoJustifica& c, std::ostream* os) {
    *os << '"' << c.texto << "\" at " << c.largura;
}

class SatExtratoJustifica : public ::testing::TestWithParam<CasoJustifica> {};

TEST_P(SatExtratoJustifica, EspalhaBrancosNasLacunas) {
    EXPECT_EQ(Justifica(GetParam().texto, GetParam().largura), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SatExtratoJustifica,
    ::testing::Values(
        // Two gaps at width 10: 3 blanks in the first, 4 in the second (the extra one goes right).
        CasoJustifica{"A|B|C", 10, "A   B    C"},
        // The TOTAL line at 24 expanded columns: eleven blanks between.
        CasoJustifica{"TOTAL R$|12,50", 24, "TOTAL R$           12,50"},
        // No gap: padded on the right.
        CasoJustifica{"abc", 6, "abc   "},
        // Cut before the gaps are counted: the "|" past the width is gone, so is "B".
        CasoJustifica{"ABCDEFGH|B", 6, "ABCDEF"},
        // The text is trimmed before spreading; its inner blanks stay.
        CasoJustifica{"  x y|z  ", 8, "x y    z"},
        // Tags count as characters.
        CasoJustifica{"T|<n>9", 8, "T   <n>9"},
        // Accented letters are one character each.
        CasoJustifica{"Cartão|1", 10, "Cartão   1"}));

TEST(SatExtratoTexto, Moeda) {
    EXPECT_EQ(Moeda(Currency::FromDouble(1234567.5)), "1.234.567,50");
    EXPECT_EQ(Moeda(Currency::FromDouble(0.5)), "0,50");
    EXPECT_EQ(Formata("-#,###,##0.00", Currency::FromDouble(1000)), "-1.000,00");
    EXPECT_EQ(Formata("+#,###,##0.00", Currency::FromDouble(2)), "+2,00");
}

TEST(SatExtratoTexto, DocumentosECep) {
    EXPECT_EQ(FormataCNPJ("8272582000177"), "08.272.582/0001-77");
    EXPECT_EQ(FormataCPF("1234567890"), "012.345.678-90");
    EXPECT_EQ(FormataCNPJouCPF("08272582000177"), "08.272.582/0001-77");
    EXPECT_EQ(FormataCNPJouCPF("12345678909"), "123.456.789-09");
    EXPECT_EQ(FormataCEP(1310100), "01310-100");
    EXPECT_EQ(FormataCEP(13101), "13101-000");
    EXPECT_EQ(FormataCEP(131), "00131-000");  // short: zero-filled to five, then a five-digit CEP
    EXPECT_EQ(FormataCEP(0), "00000-000");
}

TEST(SatExtratoTexto, ChaveEmGruposDeQuatro) {
    EXPECT_EQ(ChaveEmGrupos("35240508272582000177599000040190001234829170"),
              "3524 0508 2725 8200 0177 5990 0004 0190 0012 3482 9170");
}

TEST(SatExtratoTexto, ConteudoQRCode) {
    const rtl::TDateTime quando = rtl::EncodeDateTime(2024, 5, 14, 10, 15, 22);
    EXPECT_EQ(
        CalcularConteudoQRCode("3524", " 12345678909 ", "QRSIG==", Currency::FromDouble(123.105), quando),
        "3524|20240514101522|123.11|12345678909|QRSIG==");
    EXPECT_EQ(CalcularConteudoQRCode("3524", "", "S", Currency::FromDouble(7), quando),
              "3524|20240514101522|7.00||S");
}

TEST(SatExtratoTexto, NomesDosMeiosDePagamento) {
    EXPECT_EQ(NomeMeioPagamento(cfe::mpDinheiro), "Dinheiro");
    EXPECT_EQ(NomeMeioPagamento(cfe::mpCartaodeCredito), "Cartão de Crédito");
    EXPECT_EQ(NomeMeioPagamento(cfe::mpValeCombustivel), "Vale Combustível");
    EXPECT_EQ(NomeMeioPagamento(cfe::mpOutros), "Outros");
    EXPECT_EQ(NomeMeioPagamento(static_cast<cfe::TCodigoMP>(77)), "Outros");
}

}  // namespace
