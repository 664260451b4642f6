// GerarSAT on sales of the demo products stored through the record sets: the
// document it fills, group by group, and its two ways of giving false.
#include "issuing/cfe/GerarSAT.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "sat/cfe/CFe.h"
#include "tests/issuing/cfe/VendaGravada.h"

namespace {

using rtl::Currency;

Currency Reais(double valor) {
    return Currency::FromDouble(valor);
}

TEST_F(GerarSATTest, WithoutHeaderRowFalseAndTheDocumentUntouched) {
    CFe().Dest.xNome = "VENDA ANTERIOR";
    CFe().Det.New().nItem = 9;
    EXPECT_FALSE(Gera(4242));
    EXPECT_FALSE(Gera(0));
    EXPECT_EQ(CFe().Dest.xNome, "VENDA ANTERIOR");
    EXPECT_EQ(CFe().Det.size(), 1u);
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(GerarSATTest, IdentityFromTheSatComponentAndTheTerminal) {
    Executa("update config set sat_format_xml = 'S' where id_empresa = 1");
    Configura();
    pafecf_->gCaixa = "007";
    const int id = Grava({.itens = {{.produto = 1}}, .pagamentos = {{.tipo = 0, .valor = 27.9}}});
    ASSERT_TRUE(Gera(id));
    const cfe::TCFe& cfe = CFe();
    EXPECT_EQ(cfe.ide.CNPJ, "16574231000149");
    EXPECT_EQ(cfe.ide.signAC, fiscal_->sSwHAssinatura);
    EXPECT_EQ(cfe.ide.numeroCaixa, 7);  // the terminal's, not the one of the set-up
    EXPECT_EQ(cfe.ide.modelo, 59);
    EXPECT_EQ(cfe.Emit.CNPJ, "47351928000184");
    EXPECT_EQ(cfe.Emit.IE, "110332717117");
    EXPECT_EQ(cfe.Emit.cRegTrib, cfe::RTRegimeNormal);
    EXPECT_DOUBLE_EQ(cfe.infCFe.versaoDadosEnt, 0.08);
    EXPECT_TRUE(cfe.IdentarXML);
    EXPECT_EQ(cfe.TamanhoIdentacao, 3);
    EXPECT_TRUE(cfe.Total.DescAcrEntr.vDescSubtot.IsZero());
    EXPECT_EQ(cfe.InfAdic.infCpl, "OPERADOR: MARIA - Caixa: 007\r\n");

    Executa("update config set sat_format_xml = 's' where id_empresa = 1");
    Configura();
    ASSERT_TRUE(Gera(id));
    EXPECT_FALSE(CFe().IdentarXML);
}

TEST_F(GerarSATTest, ConsumerWithoutDocumentOrWithThePlaceholder) {
    for (const char* documento : {"", "   ", "11111111111", " 11111111111 "}) {
        const int id = Grava({.cnpjcpf = documento, .cliente = "JOSE", .itens = {{.produto = 2}}});
        Executa("update pedido set end_entrega = 'RUA A', cid_end_entrega = 'SAO PAULO' where id = ?",
                {std::int64_t{id}});
        ASSERT_TRUE(Gera(id)) << documento;
        EXPECT_EQ(CFe().Dest.xNome, "CONSUMIDOR") << "'" << documento << "'";
        EXPECT_EQ(CFe().Dest.CNPJCPF, "");
        EXPECT_EQ(CFe().Entrega, cfe::TEntrega{});
    }
}

TEST_F(GerarSATTest, BuyerWithDocumentAndDeliveryAddressAsStored) {
    const int id = Grava({.cnpjcpf = "529.982.247-25", .cliente = "ANA SOUZA", .itens = {{.produto = 2}}});
    Executa(
        "update pedido set end_entrega = ?, num_end_entrega = ?, compl_end_entrega = ?, bairro_end_entrega = "
        "?,"
        " cid_end_entrega = ?, uf_end_entrega = ? where id = ?",
        {std::string("RUA DAS FLORES"), std::string("12"), std::string("AP 3"), std::string("CENTRO"),
         std::string("CAMPINAS"), std::string("SP"), std::int64_t{id}});
    ASSERT_TRUE(Gera(id));
    EXPECT_EQ(CFe().Dest.CNPJCPF, "529.982.247-25");
    EXPECT_EQ(CFe().Dest.xNome, "ANA SOUZA");
    EXPECT_EQ(CFe().Entrega.xLgr, "RUA DAS FLORES");
    EXPECT_EQ(CFe().Entrega.nro, "12");
    EXPECT_EQ(CFe().Entrega.xCpl, "AP 3");
    EXPECT_EQ(CFe().Entrega.xBairro, "CENTRO");
    EXPECT_EQ(CFe().Entrega.xMun, "CAMPINAS");
    EXPECT_EQ(CFe().Entrega.UF, "SP");
}

TEST_F(GerarSATTest, ItemsFromTheStoredRowsAndTheirProducts) {
    const int id = Grava({.itens = {{.produto = 7, .quantidade = 1.235, .valor = 5.999},
                                    {.produto = 6, .quantidade = 2, .desconto = 0.5, .acrescimo = 0.25},
                                    {.produto = 1, .cancelado = "S"}}});
    // The item's own unit is not the one the coupon carries.
    Executa("update pedido_itens set unidade = 'XX' where idpedido = ?", {std::int64_t{id}});
    ASSERT_TRUE(Gera(id));
    ASSERT_EQ(CFe().Det.size(), 3u);  // the cancelled item too
    const cfe::TProd& banana = CFe().Det[0].Prod;
    EXPECT_EQ(CFe().Det[0].nItem, 1);
    EXPECT_EQ(banana.cProd, "7");
    EXPECT_EQ(banana.cEAN, "0000000000007");
    EXPECT_EQ(banana.xProd, "BANANA NANICA KG");
    EXPECT_EQ(banana.NCM, "08039000");
    EXPECT_EQ(banana.CFOP, "5102");
    EXPECT_EQ(banana.uCom, "KG");
    EXPECT_EQ(banana.indRegra, cfe::irTruncamento);
    EXPECT_EQ(banana.qCom, Reais(1.235));
    EXPECT_DOUBLE_EQ(banana.vUnCom, 5.999);  // unrounded
    const cfe::TProd& esponja = CFe().Det[1].Prod;
    EXPECT_EQ(CFe().Det[1].nItem, 2);
    EXPECT_EQ(esponja.uCom, "PCT");
    EXPECT_EQ(esponja.vDesc, Reais(0.5));
    EXPECT_EQ(esponja.vOutro, Reais(0.25));
    EXPECT_EQ(CFe().Det[2].nItem, 3);
    EXPECT_EQ(CFe().Det[2].Prod.xProd, "ARROZ BRANCO TIPO 1 5KG");
}

// Every k of the table and one outside it, under both regimes.
TEST_F(GerarSATTest, IcmsCodeSelectsCstUnderTheNormalRegimeAndCsosnUnderSimplesNacional) {
    const struct {
        const char* cst;
        cfe::TCSTIcms normal;
        cfe::TCSOSNIcms simples;
    } casos[] = {
        {"000", cfe::cst00, cfe::csosn101},
        {"010", cfe::cst10, cfe::csosn203},
        {"020", cfe::cst20, cfe::csosn900},
        {"030", cfe::cst30, cfe::csosn900},
        {"040", cfe::cst40, cfe::csosn103},
        {"041", cfe::cst41, cfe::csosn400},
        {"045", cfe::cst45, cfe::csosn900},
        {"050", cfe::cst50, cfe::csosn900},
        {"051", cfe::cst51, cfe::csosn900},
        {"060", cfe::cst60, cfe::csosn500},
        {"070", cfe::cst70, cfe::csosn900},
        {"080", cfe::cst80, cfe::csosn900},
        {"081", cfe::cst81, cfe::csosn900},
        {"090", cfe::cst90, cfe::csosn900},
        {"260", cfe::cst60, cfe::csosn500},
        // k = 2 is not in the table: the new item's values stay.
        {"102", cfe::cst00, cfe::csosnVazio},
    };
    Venda venda;
    for (const auto& caso : casos) venda.itens.push_back({.produto = 5, .cst = caso.cst});
    const int id = Grava(venda);

    for (int crt : {2, 1, 0}) {
        Regime(crt);
        ASSERT_TRUE(Gera(id));
        ASSERT_EQ(CFe().Det.size(), std::size(casos));
        for (std::size_t i = 0; i < std::size(casos); ++i) {
            const cfe::TICMS& icms = CFe().Det[i].Imposto.ICMS;
            EXPECT_EQ(icms.orig, cfe::oeNacional);
            if (crt == 0) {
                EXPECT_EQ(icms.CSOSN, casos[i].simples) << casos[i].cst;
                EXPECT_EQ(icms.CST, cfe::cst00) << casos[i].cst;
            } else {
                EXPECT_EQ(icms.CST, casos[i].normal) << casos[i].cst << " CRT " << crt;
                EXPECT_EQ(icms.CSOSN, cfe::csosnVazio) << casos[i].cst;
            }
        }
    }
}

TEST_F(GerarSATTest, IcmsRateAndAmountOfTheItem) {
    const int id = Grava({.itens = {{.produto = 5, .quantidade = 3}}});  // 18 % on 7.47
    ASSERT_TRUE(Gera(id));
    EXPECT_EQ(CFe().Det[0].Imposto.ICMS.pICMS, Reais(18));
    EXPECT_EQ(CFe().Det[0].Imposto.ICMS.vICMS, Reais(1.34));
}

TEST_F(GerarSATTest, PisAndCofinsOnlyWhenTheAmountIsAboveZero) {
    const int id = Grava({.itens = {{.produto = 5, .quantidade = 10},  // PIS 0.65 %, COFINS 3 %, CST 01
                                    {.produto = 1},                    // no PIS or COFINS (CST 06)
                                    {.produto = 6, .quantidade = 10},
                                    {.produto = 6, .quantidade = 10},
                                    {.produto = 6, .quantidade = 10}}});
    auto item = [&](int n, const char* coluna, const db::Value& valor) {
        Executa(std::string("update pedido_itens set ") + coluna + " = ? where idpedido = ? and num_item = ?",
                {valor, std::int64_t{id}, std::int64_t{n}});
    };
    item(2, "CST_PIS", std::string("49"));  // amount 0: the code is not taken either
    item(3, "CST_PIS", std::string("49"));
    item(3, "CST_COFINS", std::string("99"));
    item(4, "CST_PIS", std::string("10"));  // a number without a code: the code stays
    item(4, "CST_COFINS", std::string("  "));
    item(5, "CST_PIS", std::string("9 "));
    item(5, "CST_COFINS", std::string("7"));
    ASSERT_TRUE(Gera(id));

    const cfe::TImposto& detergente = CFe().Det[0].Imposto;
    EXPECT_EQ(detergente.PIS.CST, cfe::pis01);
    EXPECT_EQ(detergente.PIS.vBC, Reais(24.9));
    EXPECT_EQ(detergente.PIS.pPIS, Reais(0.65));
    EXPECT_EQ(detergente.PIS.vPIS, Reais(0.16));
    EXPECT_EQ(detergente.COFINS.CST, cfe::cof01);
    EXPECT_EQ(detergente.COFINS.vBC, Reais(24.9));
    EXPECT_EQ(detergente.COFINS.pCOFINS, Reais(3));
    EXPECT_EQ(detergente.COFINS.vCOFINS, Reais(0.74));

    EXPECT_EQ(CFe().Det[1].Imposto.PIS, cfe::TPIS{});
    EXPECT_EQ(CFe().Det[1].Imposto.COFINS, cfe::TCOFINS{});

    EXPECT_EQ(CFe().Det[2].Imposto.PIS.CST, cfe::pis49);
    EXPECT_EQ(CFe().Det[2].Imposto.COFINS.CST, cfe::cof99);
    EXPECT_EQ(CFe().Det[2].Imposto.PIS.vPIS, Reais(0.21));  // 32.90 x 0.65 %, cut

    EXPECT_EQ(CFe().Det[3].Imposto.PIS.CST, cfe::pis01);
    EXPECT_EQ(CFe().Det[3].Imposto.PIS.vPIS, Reais(0.21));
    EXPECT_EQ(CFe().Det[3].Imposto.COFINS, cfe::TCOFINS{});  // blanks only: no digits

    EXPECT_EQ(CFe().Det[4].Imposto.PIS.CST, cfe::pis09);
    EXPECT_EQ(CFe().Det[4].Imposto.COFINS.CST, cfe::cof07);
}

TEST_F(GerarSATTest, EachPaymentKindTheChangeTotalAndItsLine) {
    const int id = Grava({.itens = {{.produto = 1}},
                          .pagamentos = {{.tipo = 0, .valor = 50, .troco = 5},
                                         {.tipo = 1, .valor = 10},
                                         {.tipo = 2, .valor = 11, .tef = "CREDITO"},
                                         {.tipo = 2, .valor = 12},
                                         {.tipo = 2, .valor = 13, .tef = "credito"},
                                         {.tipo = 2, .valor = 14, .tef = "DEBITO"},
                                         {.tipo = 3, .valor = 15},
                                         {.tipo = 4, .valor = 16},
                                         {.tipo = 5, .valor = 17},
                                         {.tipo = 6, .valor = 18},
                                         {.tipo = 7, .valor = 19},
                                         {.tipo = 0, .valor = 20, .troco = 2.5}}});
    ASSERT_TRUE(Gera(id));
    const struct {
        cfe::TCodigoMP cMP;
        double vMP;
    } esperados[] = {{cfe::mpDinheiro, 45},       {cfe::mpCheque, 10},         {cfe::mpCartaodeCredito, 11},
                     {cfe::mpCartaodeDebito, 12}, {cfe::mpCartaodeDebito, 13}, {cfe::mpCartaodeDebito, 14},
                     {cfe::mpCreditoLoja, 15},    {cfe::mpCreditoLoja, 16},    {cfe::mpCreditoLoja, 17},
                     {cfe::mpOutros, 18},         {cfe::mpDinheiro, 17.5}};
    // The rows come in the order Dados_PedidoFP reads them (by kind, then as the
    // database gives them), so the payments are compared as a set.
    std::multiset<std::pair<int, std::int64_t>> obtidos;
    std::multiset<std::pair<int, std::int64_t>> esperadosSemOrdem;
    for (const cfe::TMP& mp : CFe().Pagto) obtidos.insert({mp.cMP, mp.vMP.Scaled()});
    for (const auto& e : esperados) esperadosSemOrdem.insert({e.cMP, Reais(e.vMP).Scaled()});
    EXPECT_EQ(obtidos, esperadosSemOrdem);  // code 7 adds nothing
    EXPECT_EQ(CFe().InfAdic.infCpl, "Valor do troco: R$7,50\r\nOPERADOR: MARIA - Caixa: 001\r\n");
}

TEST_F(GerarSATTest, ChangeInTheTerminalsMaskAndNoPaymentsOnlyTheOperatorLine) {
    pafecf_->gMascaraDec = "###,###,###,##0.000";
    const int comTroco =
        Grava({.itens = {{.produto = 1}}, .pagamentos = {{.tipo = 0, .valor = 1050, .troco = 1022.1}}});
    ASSERT_TRUE(Gera(comTroco));
    EXPECT_EQ(CFe().InfAdic.infCpl, "Valor do troco: R$1.022,100\r\nOPERADOR: MARIA - Caixa: 001\r\n");

    const int semPagamentos = Grava({.itens = {{.produto = 1}}});
    ASSERT_TRUE(Gera(semPagamentos));
    EXPECT_TRUE(CFe().Pagto.empty());
    EXPECT_EQ(CFe().InfAdic.infCpl, "OPERADOR: MARIA - Caixa: 001\r\n");
}

TEST_F(GerarSATTest, TaxBurdenOfTheHeaderZeroForANewSale) {
    const int id = Grava({.itens = {{.produto = 3}}});
    ASSERT_TRUE(Gera(id));
    EXPECT_TRUE(CFe().Total.vCFeLei12741.IsZero());
    Executa("update pedido set valor_carga_trib = 3.45 where id = ?", {std::int64_t{id}});
    ASSERT_TRUE(Gera(id));
    EXPECT_EQ(CFe().Total.vCFeLei12741, Reais(3.45));
}

TEST_F(GerarSATTest, ErrorsWhileFillingShownAndFalse) {
    const int id = Grava({.itens = {{.produto = 1}, {.produto = 2}}});
    pafecf_->gCaixa = "CX1";
    EXPECT_FALSE(Gera(id));
    ASSERT_EQ(Mensagens().size(), 1u);
    EXPECT_EQ(Mensagens()[0], "'CX1' não é um valor inteiro válido");

    pafecf_->gCaixa = "001";
    Executa("update pedido_itens set cst = '0' where idpedido = ? and num_item = 2", {std::int64_t{id}});
    EXPECT_FALSE(Gera(id));
    ASSERT_EQ(Mensagens().size(), 2u);
    EXPECT_EQ(Mensagens()[1], "'' não é um valor inteiro válido");
    EXPECT_EQ(CFe().Det.size(), 2u);  // partly filled: the second item stopped it
    EXPECT_TRUE(CFe().Pagto.empty());

    Executa("update pedido_itens set cst = '0AB' where idpedido = ? and num_item = 2", {std::int64_t{id}});
    EXPECT_FALSE(Gera(id));
    EXPECT_EQ(Mensagens().back(), "'AB' não é um valor inteiro válido");
}

}  // namespace
