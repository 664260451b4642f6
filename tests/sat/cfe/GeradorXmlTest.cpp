/*
 * Tests TGeradorXml's field writers one at a time. Each writer takes a tag, a size, a required
 * flag and a value. A required field that is empty becomes a self-closing tag, while an optional
 * one that is empty is left out. Text is trimmed and stripped of accents, numbers are zero-padded
 * to their size, and values that are too long are written in full with an alert. The last test
 * builds nested groups with indentation turned on.
 */
#include <gtest/gtest.h>

#include "sat/cfe/GeradorXml.h"

namespace cfe {
namespace {

// Builds a generator with default options, lets the lambda write to it, and returns only the text,
// so each check sees a single field.
std::string SoCampo(auto&& escreve) {
    TGeradorXml g({});
    escreve(g);
    return g.Xml();
}

TEST(GeradorXml, ObrigatorioVazioOpcionalVazioEPreenchido) {
    EXPECT_EQ(SoCampo([](auto& g) { g.Texto("signAC", 344, true, "  "); }), "<signAC/>");
    EXPECT_EQ(SoCampo([](auto& g) { g.Texto("xNome", 60, false, ""); }), "");
    // With default options, " João " is trimmed and its accent removed, giving Joao.
    EXPECT_EQ(SoCampo([](auto& g) { g.Texto("xNome", 60, false, " Jo\xC3\xA3o "); }), "<xNome>Joao</xNome>");
    // Integers are left-padded to their size: 0 required becomes 000 at size 3, and 1310100
    // becomes 01310100 at size 8. An optional zero is left out.
    EXPECT_EQ(SoCampo([](auto& g) { g.Inteiro("numeroCaixa", 3, true, 0); }),
              "<numeroCaixa>000</numeroCaixa>");
    EXPECT_EQ(SoCampo([](auto& g) { g.Inteiro("cAdmC", 3, false, 0); }), "");
    EXPECT_EQ(SoCampo([](auto& g) { g.Inteiro("CEP", 8, false, 1310100); }), "<CEP>01310100</CEP>");
    EXPECT_EQ(SoCampo([](auto& g) { g.Decimal("vDesc", 2, false, rtl::Currency()); }), "");
    // FromScaled(1) is the smallest nonzero amount. It is still written, as 0.00, so leaving a
    // value out depends on the stored value being zero, not on the rounded text.
    EXPECT_EQ(SoCampo([](auto& g) { g.Decimal("vDesc", 2, false, rtl::Currency::FromScaled(1)); }),
              "<vDesc>0.00</vDesc>");
    EXPECT_EQ(SoCampo([](auto& g) { g.Decimal("vCFeLei12741", 2, true, rtl::Currency()); }),
              "<vCFeLei12741>0.00</vCFeLei12741>");
    // A required date of 0 gives an empty tag, and the optional time writes nothing for this
    // value.
    EXPECT_EQ(SoCampo([](auto& g) { g.Data("dEmi", true, 0); }), "<dEmi/>");
    EXPECT_EQ(SoCampo([](auto& g) { g.Hora("hEmi", false, rtl::EncodeDate(2016, 1, 1)); }), "");
    EXPECT_EQ(SoCampo([](auto& g) { g.Digitos("CFOP", 4, true, "5102"); }), "<CFOP>5102</CFOP>");
}

// "SAO" is longer than 2 characters, but it is written unchanged, and the generator records
// exactly one alert.
TEST(GeradorXml, ValoresLongosSaoEscritosInteirosComAlerta) {
    TGeradorXml g({});
    g.Texto("UF", 2, true, "SAO");
    EXPECT_EQ(g.Xml(), "<UF>SAO</UF>");
    ASSERT_EQ(g.Alertas().size(), 1u);
}

// Only digits are kept. Up to 11 digits make a CPF padded to 11, and 12 or more make a CNPJ padded
// to 14. An empty required value becomes a CNPJ of zeros, while an optional value with no digits
// writes nothing.
TEST(GeradorXml, RegraCNPJCPF) {
    struct Caso {
        const char* valor;
        bool obrigatorio;
        const char* esperado;
    };
    const Caso casos[] = {
        {"", true, "<CNPJ>00000000000000</CNPJ>"},
        {"", false, ""},
        {"abc", false, ""},
        {"123456789", true, "<CPF>00123456789</CPF>"},
        {"123.456.789-09", false, "<CPF>12345678909</CPF>"},
        {"123456789012", false, "<CNPJ>00123456789012</CNPJ>"},
        {"16.716.114/0001-72", true, "<CNPJ>16716114000172</CNPJ>"},
        {"1671611400017299", true, "<CNPJ>16716114000172</CNPJ>"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(SoCampo([&](auto& g) { g.CNPJCPF(c.obrigatorio, c.valor); }), c.esperado) << c.valor;
}

// Each level is indented by TamanhoIdentacao spaces, and every line ends with CRLF. The text given
// to AbreGrupo, attribute included, is written as-is, and FechaGrupo closes the group by name.
TEST(GeradorXml, IdentacaoPorNivelComCRLF) {
    TGeradorXml g({.RetirarAcentos = true, .IdentarXML = true, .TamanhoIdentacao = 2});
    g.Declaracao();
    g.AbreGrupo("a x=\"1\"");
    g.AbreGrupo("b");
    g.Texto("c", 5, true, "v");
    g.FechaGrupo("b");
    g.FechaGrupo("a");
    EXPECT_EQ(g.Xml(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<a x=\"1\">\r\n"
              "  <b>\r\n"
              "    <c>v</c>\r\n"
              "  </b>\r\n"
              "</a>\r\n");
}

}  // namespace
}  // namespace cfe
