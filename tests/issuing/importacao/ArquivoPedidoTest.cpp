// The hand-off file's text: fields, record types, terminals and conversions,
// without a database.
#include <gtest/gtest.h>

#include <stdexcept>

#include "issuing/importacao/ArquivoPedido.h"
#include "platform/core/DateTime.h"
#include "tests/support/LinhasPedido.h"

namespace {

using issuing::LeArquivoPedido;
using issuing::RetornaCampo;
using issuing::ValorColuna;
using teste::LinhaI;
using teste::LinhaN;
using teste::LinhaP;

// Returns the first entry whose coluna equals nome. A missing name throws out_of_range, so a test
// asking for an absent column fails instead of reading another one.
const ValorColuna& Coluna(const issuing::Linha& linha, const std::string& nome) {
    for (const ValorColuna& v : linha) {
        if (nome == v.coluna) return v;
    }
    throw std::out_of_range(nome);
}

// std::get throws bad_variant_access when the column holds some other alternative, such as the
// int64 IDPRODUTO.
double Numero(const issuing::Linha& linha, const std::string& nome) {
    return std::get<double>(Coluna(linha, nome).valor);
}

// k counts from 1, and field 1 is the text before the first separator. So "|N|001|123|" gives ""
// for k=1, "N" for k=2, and "" past the trailing bar. Without a trailing bar any larger k returns
// the last field (k=9 gives "123"). Text with no separator comes back whole.
TEST(RetornaCampo, FieldsCountFromTheTextBeforeTheFirstSeparator) {
    struct Caso {
        const char* linha;
        int k;
        const char* campo;
    } casos[] = {
        {"|N|001|123|", 1, ""},
        {"|N|001|123|", 2, "N"},
        {"|N|001|123|", 4, "123"},
        {"|N|001|123|", 5, ""},
        {"|N|001|123", 4, "123"},
        {"|N|001|123", 9, "123"},
        {"a|b", 1, "a"},
        {"a|b", 2, "b"},
        {"sem separador", 3, "sem separador"},
        {"", 1, ""},
        {"||", 2, ""},
        {"|x||y|", 4, "y"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RetornaCampo(c.linha, "|", c.k), c.campo) << c.linha << " k=" << c.k;
}

TEST(LeArquivoPedido, OneSaleWithItsItemsAndPayments) {
    const auto vendas = LeArquivoPedido(
        LinhaN() + "\r\n" + LinhaI() + "\r\n" + LinhaI({{3, "2"}}) + "\r\n" + LinhaP() + "\r\n", "001");
    ASSERT_EQ(vendas.size(), 1u);
    EXPECT_EQ(vendas[0].numDav, "0000000123");
    EXPECT_EQ(vendas[0].itens.size(), 2u);
    EXPECT_EQ(vendas[0].pagamentos.size(), 1u);
    EXPECT_EQ(std::get<std::int64_t>(Coluna(vendas[0].itens[1], "IDPRODUTO").valor), 2);
    EXPECT_DOUBLE_EQ(std::get<ValorColuna::DataHora>(Coluna(vendas[0].cabecalho, "DATA_PEDIDO").valor).valor,
                     rtl::EncodeDate(2026, 12, 13));
    EXPECT_DOUBLE_EQ(std::get<ValorColuna::DataHora>(Coluna(vendas[0].cabecalho, "HORA_PEDIDO").valor).valor,
                     rtl::EncodeTime(10, 30, 0));
    EXPECT_DOUBLE_EQ(Numero(vendas[0].cabecalho, "VALOR_FRETE"), 1.5);
}

// An empty terminal pads to "000", the number every terminal imports.
TEST(LeArquivoPedido, TerminalOfTheHeaderPaddedAndCompared) {
    // The terminal field is trimmed and left-padded with zeros to three characters before the
    // comparison, so " 7 " becomes "007". "000" is accepted on any terminal. "0001" is not
    // shortened, so it never matches "001".
    struct Caso {
        const char* campo;
        const char* caixa;
        bool aceita;
    } casos[] = {{"001", "001", true},  {"000", "005", true}, {"7", "007", true},    {" 7 ", "007", true},
                 {"002", "001", false}, {"", "001", true},    {"0001", "001", false}};
    for (const Caso& c : casos) {
        const auto vendas = LeArquivoPedido(LinhaN({{3, c.campo}}) + "\r\n" + LinhaI() + "\r\n", c.caixa);
        EXPECT_EQ(vendas.size(), c.aceita ? 1u : 0u) << "'" << c.campo << "' em " << c.caixa;
    }
}

// Record types are matched without regard to case. Lines may end in LF, CR or CRLF, and the last
// line needs no terminator.
TEST(LeArquivoPedido, LowerCaseTypesAndAnyLineEnd) {
    std::string n = LinhaN(), i = LinhaI(), p = LinhaP();
    n[1] = 'n';
    i[1] = 'i';
    p[1] = 'p';
    const auto vendas = LeArquivoPedido(n + "\n" + i + "\r" + p, "001");
    ASSERT_EQ(vendas.size(), 1u);
    EXPECT_EQ(vendas[0].itens.size(), 1u);
    EXPECT_EQ(vendas[0].pagamentos.size(), 1u);
}

TEST(LeArquivoPedido, LinesBeforeAnAcceptedHeaderAreIgnored) {
    const std::string semBarra = LinhaN({{4, "999"}}).substr(1);  // "N|001|..."
    const std::string texto = LinhaI() + "\r\n" + LinhaP() + "\r\n" + semBarra + "\r\n" + LinhaI() + "\r\n" +
                              LinhaN({{3, "002"}}) + "\r\n" + LinhaI() + "\r\n" + "|X|qualquer|\r\n" +
                              "\r\n" + LinhaN() + "\r\n" + LinhaI({{5, "3"}}) + "\r\n";
    const auto vendas = LeArquivoPedido(texto, "001");
    ASSERT_EQ(vendas.size(), 1u);
    ASSERT_EQ(vendas[0].itens.size(), 1u);
    EXPECT_DOUBLE_EQ(Numero(vendas[0].itens[0], "QUANTIDADE"), 3);
    EXPECT_TRUE(vendas[0].pagamentos.empty());
}

// Point and comma are normalised to one separator before parsing; a leading plus sign and trailing
// zeros are accepted.
TEST(LeArquivoPedido, PointAndCommaAreTheSameDecimal) {
    for (const char* valor : {"1234.56", "1234,56", "+1234.560"}) {
        const auto vendas = LeArquivoPedido(LinhaN({{7, valor}}), "001");
        EXPECT_DOUBLE_EQ(Numero(vendas.at(0).cabecalho, "VALOR"), 1234.56) << valor;
    }
}

// A bad number, date or time throws std::invalid_argument and no sales are returned. The message
// quotes the value after separator normalisation, so "1.234,5" is reported as "1,234,5", which has
// two separators and is invalid.
TEST(LeArquivoPedido, BadFieldsRefuseTheWholeFile) {
    struct Caso {
        std::string linha;
        const char* mensagem;
    } casos[] = {
        {LinhaN({{7, ""}}), "'' não é um valor de ponto flutuante válido"},
        {LinhaN({{8, "1.234,5"}}), "'1,234,5' não é um valor de ponto flutuante válido"},
        {LinhaN({{5, "31/02/2026"}}), "'31/02/2026' não é uma data válida"},
        {LinhaN({{6, "25:00"}}), "'25:00' não é um horário válido"},
        {LinhaN() + "\r\n" + LinhaI({{3, "1A"}}), "'1A' não é um valor inteiro válido"},
        {LinhaN() + "\r\n" + LinhaP({{5, "dinheiro"}}), "'dinheiro' não é um valor inteiro válido"},
        {LinhaN() + "\r\n" + LinhaI({{5, ""}}), "'' não é um valor de ponto flutuante válido"},
    };
    for (const Caso& c : casos) {
        try {
            LeArquivoPedido(c.linha, "001");
            // Reached only when nothing was thrown; the expected message labels the failure.
            ADD_FAILURE() << c.mensagem;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.mensagem);
        }
    }
}

// The 14-digit sale number keeps only its first ten characters.
TEST(LeArquivoPedido, TheSaleNumberIsKeptAsItsColumnHoldsIt) {
    const auto vendas = LeArquivoPedido(LinhaN({{4, "12345678901234"}}), "001");
    EXPECT_EQ(vendas.at(0).numDav, "1234567890");
}

}  // namespace
