// GerarSAT on sales of the demo products stored through the record sets: the
// document it fills, group by group, and its two ways of giving false.
#include "issuing/cfe/GerarSAT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <utility>

#include "issuing/cfe/ImpostosItem.h"
#include "issuing/cfe/VendaNaoEnviada.h"
#include "sat/cfe/CFe.h"
#include "sat/cfe/CFeValores.h"
#include "tests/issuing/cfe/VendaGravada.h"

namespace {

using rtl::Currency;

// Lets expected amounts be written as decimals and compared with the document's Currency fields.
Currency Reais(double valor) {
    return Currency::FromDouble(valor);
}

TEST_F(GerarSATTest, WithoutHeaderRowFalseAndTheDocumentUntouched) {
    // The document is filled beforehand with a consignee and one item so the test can see that a
    // call returning false leaves both in place.
    CFe().Dest.xNome = "VENDA ANTERIOR";
    CFe().Det.New().nItem = 9;
    // Neither id was stored by Grava in this test, so GerarSAT finds no header row for either.
    EXPECT_FALSE(Gera(4242));
    EXPECT_FALSE(Gera(0));
    EXPECT_EQ(CFe().Dest.xNome, "VENDA ANTERIOR");
    EXPECT_EQ(CFe().Det.size(), 1u);
    // This way of returning false also makes no call on boxes_.
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(GerarSATTest, IdentityFromTheSatComponentAndTheTerminal) {
    // Configura reloads the configuration, so the changed flag is read before Gera.
    Executa("update config set sat_format_xml = 'S' where id_empresa = 1");
    Configura();
    // The terminal's own number, "007", reaches the coupon as the integer 7.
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
    // With no payments there is no change line, so only the operator line is present, ended by
    // CRLF.
    EXPECT_EQ(cfe.InfAdic.infCpl, "OPERADOR: MARIA - Caixa: 007\r\n");

    // The lowercase 's' turns indentation off, so the flag is compared case by case and only 'S'
    // means yes.
    Executa("update config set sat_format_xml = 's' where id_empresa = 1");
    Configura();
    ASSERT_TRUE(Gera(id));
    EXPECT_FALSE(CFe().IdentarXML);
}

TEST_F(GerarSATTest, ConsumerWithoutDocumentOrWithThePlaceholder) {
    // Empty, blank, the placeholder of elevens, and the placeholder with spaces around it all
    // count as no document.
    for (const char* documento : {"", "   ", "11111111111", " 11111111111 "}) {
        const int id = Grava({.cnpjcpf = documento, .cliente = "JOSE", .itens = {{.produto = 2}}});
        Executa("update pedido set end_entrega = 'RUA A', cid_end_entrega = 'SAO PAULO' where id = ?",
                {std::int64_t{id}});
        // A stored name and a delivery address are still not enough: without a document the name
        // is "CONSUMIDOR" and the delivery group stays default.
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
    // The document goes out as stored, dots and dash included, not reduced to digits.
    EXPECT_EQ(CFe().Dest.CNPJCPF, "529.982.247-25");
    EXPECT_EQ(CFe().Dest.xNome, "ANA SOUZA");
    EXPECT_EQ(CFe().Entrega.xLgr, "RUA DAS FLORES");
    EXPECT_EQ(CFe().Entrega.nro, "12");
    EXPECT_EQ(CFe().Entrega.xCpl, "AP 3");
    EXPECT_EQ(CFe().Entrega.xBairro, "CENTRO");
    EXPECT_EQ(CFe().Entrega.xMun, "CAMPINAS");
    EXPECT_EQ(CFe().Entrega.UF, "SP");
}

// "CPF na nota": the document alone goes in dest; a delivery address lacking
// any field the layout requires stays out whole (the complement may lack).
TEST_F(GerarSATTest, DocumentAloneOrAnIncompleteAddressGivesNoDeliveryGroup) {
    // The first entry stores no address at all; each other one stores a full address and then
    // blanks one required column. The complement column is not in the list because it may be
    // missing.
    const char* colunas[] = {
        "", "end_entrega", "num_end_entrega", "bairro_end_entrega", "cid_end_entrega", "uf_end_entrega"};
    for (const char* falta : colunas) {
        const int id = Grava({.cnpjcpf = "52998224725", .itens = {{.produto = 2}}});
        if (*falta != '\0') {
            Executa(
                "update pedido set end_entrega = 'RUA A', num_end_entrega = '1', bairro_end_entrega = "
                "'CENTRO', "
                "cid_end_entrega = 'SAO PAULO', uf_end_entrega = 'SP' where id = ?",
                {std::int64_t{id}});
            // Two spaces count as missing, so a column holding only whitespace keeps the whole
            // delivery group out.
            Executa(std::string("update pedido set ") + falta + " = '  ' where id = ?", {std::int64_t{id}});
        }
        ASSERT_TRUE(Gera(id)) << falta;
        EXPECT_EQ(CFe().Dest.CNPJCPF, "52998224725");
        EXPECT_EQ(CFe().Entrega, cfe::TEntrega{}) << falta;
    }
}

TEST_F(GerarSATTest, ItemsFromTheStoredRowsAndTheirProducts) {
    // The banana's unit price has three decimals and its quantity is fractional; the sponge
    // carries both a discount and a surcharge; the rice is stored as cancelled.
    const int id = Grava({.itens = {{.produto = 7, .quantidade = 1.235, .valor = 5.999},
                                    {.produto = 6, .quantidade = 2, .desconto = 0.5, .acrescimo = 0.25},
                                    {.produto = 1, .cancelado = "S"}}});
    // The item's own unit is not the one the coupon carries.
    Executa("update pedido_itens set unidade = 'XX' where idpedido = ?", {std::int64_t{id}});
    ASSERT_TRUE(Gera(id));
    // The cancelled row is still one of the three items, numbered 3 in order.
    ASSERT_EQ(CFe().Det.size(), 3u);  // the cancelled item too
    const cfe::TProd& banana = CFe().Det[0].Prod;
    EXPECT_EQ(CFe().Det[0].nItem, 1);
    EXPECT_EQ(banana.cProd, "7");
    EXPECT_EQ(banana.cEAN, "");  // "0000000000007": its check digit is not the GTIN's
    EXPECT_EQ(banana.xProd, "BANANA NANICA KG");
    EXPECT_EQ(banana.NCM, "08039000");
    EXPECT_EQ(banana.CFOP, "5102");
    // The unit comes from the product (KG here, PCT below), not from the 'XX' stored on the item
    // row.
    EXPECT_EQ(banana.uCom, "KG");
    EXPECT_EQ(banana.indRegra, cfe::irTruncamento);
    EXPECT_EQ(banana.qCom, Reais(1.235));
    // 5.999 stays as stored, where it would otherwise round to 6.00.
    EXPECT_DOUBLE_EQ(banana.vUnCom, 5.999);  // unrounded
    const cfe::TProd& esponja = CFe().Det[1].Prod;
    EXPECT_EQ(CFe().Det[1].nItem, 2);
    EXPECT_EQ(esponja.cEAN, "7896543210067");
    EXPECT_EQ(esponja.uCom, "PCT");
    EXPECT_EQ(esponja.vDesc, Reais(0.5));
    EXPECT_EQ(esponja.vOutro, Reais(0.25));
    EXPECT_EQ(CFe().Det[2].nItem, 3);
    EXPECT_EQ(CFe().Det[2].Prod.xProd, "ARROZ BRANCO TIPO 1 5KG");
}

TEST_F(GerarSATTest, OnlyAValidGtinGoesOutAsTheBarcode) {
    // The first four (thirteen, eight, twelve and fourteen digits) are sent trimmed. A wrong check
    // digit, text and empty are sent as no barcode.
    const struct {
        const char* armazenado;
        const char* enviado;
    } casos[] = {{"7896543210050", "7896543210050"},
                 {" 96385074 ", "96385074"},
                 {"036000291452", "036000291452"},
                 {"17891000315504", "17891000315504"},
                 {"7896543210051", ""},
                 {"0000000000005", ""},
                 {"SEM GTIN", ""},
                 {"", ""}};
    for (const auto& caso : casos) {
        const int id = Grava({.itens = {{.produto = 5}}});
        Executa("update pedido_itens set ean13 = ? where idpedido = ?",
                {std::string(caso.armazenado), std::int64_t{id}});
        // Each case stores a fresh sale, so a value left from an earlier case cannot leak into
        // this one.
        ASSERT_TRUE(Gera(id)) << caso.armazenado;
        EXPECT_EQ(CFe().Det[0].Prod.cEAN, caso.enviado) << caso.armazenado;
    }
}

// Normal regime: the CST when the CF-e has a group for it, the shop's
// translation for the others, else the sale stops naming item, product and
// code. Simples Nacional: the CSOSN of the CF-e of the same meaning.
TEST_F(GerarSATTest, IcmsCodeUnderEachRegime) {
    const struct {
        const char* cst;
        // An empty optional means the sale stops under that regime instead of going out.
        std::optional<cfe::TCSTIcms> normal;  // empty: stopped
        std::optional<cfe::TCSOSNIcms> simples;
    } casos[] = {
        {"000", cfe::cst00, cfe::csosn102},   {"010", std::nullopt, cfe::csosn900},
        {"020", cfe::cst20, cfe::csosn900},   {"030", std::nullopt, cfe::csosn900},
        {"040", cfe::cst40, cfe::csosn400},   {"041", cfe::cst41, cfe::csosn400},
        {"045", std::nullopt, cfe::csosn900}, {"050", std::nullopt, cfe::csosn900},
        {"051", std::nullopt, cfe::csosn900}, {"060", cfe::cst60, cfe::csosn500},
        {"070", std::nullopt, cfe::csosn900}, {"080", std::nullopt, cfe::csosn900},
        {"081", std::nullopt, cfe::csosn900}, {"090", cfe::cst90, cfe::csosn900},
        {"260", cfe::cst60, cfe::csosn500},   {"102", std::nullopt, std::nullopt},
    };
    for (int crt : {2, 0}) {
        Regime(crt);
        for (const auto& caso : casos) {
            const int id = Grava({.itens = {{.produto = 1}, {.produto = 5, .cst = caso.cst}}});
            // Only whether the code goes out is taken here; the code itself is compared after
            // Gera.
            const auto esperado = crt == 0 ? caso.simples.has_value() : caso.normal.has_value();
            if (!esperado) {
                // Problemas gathers what stops the sale; here exactly one is expected, for item 2
                // (product 5), since item 1 uses a code that goes out.
                const auto problemas = Problemas(id);
                ASSERT_EQ(problemas.size(), 1u) << caso.cst << " CRT " << crt;
                EXPECT_EQ(problemas[0].nItem, 2);
                EXPECT_EQ(problemas[0].cProd, "5");
                EXPECT_EQ(problemas[0].campo, crt == 0 ? "imposto/ICMS/CSOSN" : "imposto/ICMS/CST");
                // Under the normal regime the message carries the code without its first digit
                // ("10" for "010"), and under Simples Nacional all three digits.
                EXPECT_NE(problemas[0].mensagem.find(std::string(caso.cst).substr(crt == 0 ? 0 : 1)),
                          std::string::npos)
                    << problemas[0].mensagem;
                continue;
            }
            ASSERT_TRUE(Gera(id)) << caso.cst;
            const cfe::TICMS& icms = CFe().Det[1].Imposto.ICMS;
            EXPECT_EQ(icms.orig, cfe::oeNacional);
            if (crt == 0) {
                EXPECT_EQ(icms.CSOSN, *caso.simples) << caso.cst;
            } else {
                EXPECT_EQ(icms.CST, *caso.normal) << caso.cst;
            }
        }
    }
}

TEST_F(GerarSATTest, TheShopsTranslationOfCodesWithoutAGroup) {
    // Blanks around pairs, ';' as well as ',' between them, and a trailing separator are all
    // accepted.
    pafecf_->gTraducaoCST = " 10=90; 70=90 ,30=40,";
    const int id = Grava({.itens = {{.produto = 5, .cst = "010"},
                                    {.produto = 5, .cst = "070"},
                                    {.produto = 5, .cst = "030"},
                                    {.produto = 5, .cst = "051"}}});
    const auto problemas = Problemas(id);
    // 51 has no translation, so only item 4 stops; the translated items 1 to 3 are still filled.
    ASSERT_EQ(problemas.size(), 1u);  // 51 has no translation
    EXPECT_EQ(problemas[0].nItem, 4);
    EXPECT_NE(problemas[0].mensagem.find("TRADUCAO_CST"), std::string::npos) << problemas[0].mensagem;
    EXPECT_EQ(CFe().Det[0].Imposto.ICMS.CST, cfe::cst90);
    // A translated item keeps the product's 18 % rate.
    EXPECT_EQ(CFe().Det[0].Imposto.ICMS.pICMS, Reais(18));
    EXPECT_EQ(CFe().Det[1].Imposto.ICMS.CST, cfe::cst90);
    EXPECT_EQ(CFe().Det[2].Imposto.ICMS.CST, cfe::cst40);

    // Each string is rejected as a whole: a target of 50, a one-digit target, ':' in place of '=',
    // and a source given twice.
    for (const char* invalida : {"10=50", "10=9", "10:90", "10=90,10=00"}) {
        pafecf_->gTraducaoCST = invalida;
        const auto p = Problemas(Grava({.itens = {{.produto = 5}}}));
        ASSERT_EQ(p.size(), 1u) << invalida;
        // Item number 0 means the problem belongs to the translation setting, not to an item.
        EXPECT_EQ(p[0].nItem, 0);
        EXPECT_NE(p[0].mensagem.find("TRADUCAO_CST"), std::string::npos) << p[0].mensagem;
    }
}

// Simples Nacional: the item's own CSOSN when the CF-e has it (101 as 102),
// else the one of its situation.
TEST_F(GerarSATTest, TheItemsOwnCsosnUnderSimplesNacional) {
    Regime(0);
    const struct {
        const char* csosn;
        const char* cst;
        cfe::TCSOSNIcms enviado;
    } casos[] = {{"102", "060", cfe::csosn102}, {"101", "060", cfe::csosn102}, {"300", "000", cfe::csosn300},
                 {"400", "000", cfe::csosn400}, {"500", "000", cfe::csosn500}, {"900", "060", cfe::csosn900},
                 {"103", "041", cfe::csosn400}, {"203", "010", cfe::csosn900}, {"", "060", cfe::csosn500}};
    for (const auto& caso : casos) {
        const int id = Grava({.itens = {{.produto = 5, .cst = caso.cst}}});
        Executa("update pedido_itens set csosn = ? where idpedido = ?",
                {std::string(caso.csosn), std::int64_t{id}});
        ASSERT_TRUE(Gera(id)) << caso.csosn;
        EXPECT_EQ(CFe().Det[0].Imposto.ICMS.CSOSN, caso.enviado) << caso.csosn;
    }
}

TEST_F(GerarSATTest, IcmsRateAndAmountOfTheItem) {
    // Three units at 2.49 make 7.47; 18 % of that is 1.3446, which is expected as 1.34.
    const int id = Grava({.itens = {{.produto = 5, .quantidade = 3}}});  // 18 % on 7.47
    ASSERT_TRUE(Gera(id));
    EXPECT_EQ(CFe().Det[0].Imposto.ICMS.pICMS, Reais(18));
    EXPECT_EQ(CFe().Det[0].Imposto.ICMS.vICMS, Reais(1.34));
}

// CST 20: the base is reduced, the rate the device multiplies the item by is
// the effective one, so that its vICMS is the stored one to the cent.
TEST_F(GerarSATTest, BaseReductionGoesOutAsTheEffectiveRate) {
    // Product 5 is switched to CST 020 with a 41.668 % base reduction before the sale is stored.
    Executa("update produtos set cst_interno = '020', reducao_base = 41.668 where id = 5");
    const int id = Grava({.itens = {{.produto = 5, .quantidade = 40}}});  // 99.60, base 58.09, ICMS 10.45
    ASSERT_TRUE(Gera(id));
    const cfe::TDet& det = CFe().Det[0];
    EXPECT_EQ(det.Imposto.ICMS.CST, cfe::cst20);
    EXPECT_EQ(det.Imposto.ICMS.vICMS, Reais(10.45));
    // Both values are reduced to two decimals, cents and hundredths of a percent, so the device's
    // sum is an integer one: for 7.47 at 18 %, 747 × 1800 + 5000 is 1349600, which divided by
    // 10000 gives 134.
    const std::int64_t item = cfe::ValorItem(det.Prod).Scaled() / 100;
    const std::int64_t p = det.Imposto.ICMS.pICMS.Scaled() / 100;
    EXPECT_EQ((item * p + 5000) / 10000, 1045) << det.Imposto.ICMS.pICMS.ToDouble();
    // Because only the base is reduced, the effective rate falls below the nominal 18 %.
    EXPECT_LT(det.Imposto.ICMS.pICMS, Reais(18));
}

TEST(AliquotaEfetivaICMS, TheDevicesAmountIsTheStoredOne) {
    const struct {
        double vItem, vICMS;
    } casos[] = {{99.6, 10.45}, {10.99, 1.97}, {7.47, 1.34}, {100, 10.5}, {0.01, 0}, {3.33, 0.01}, {1, 0.18}};
    for (const auto& c : casos) {
        const std::int64_t item = std::llround(c.vItem * 100), alvo = std::llround(c.vICMS * 100);
        const std::int64_t p = issuing::AliquotaEfetivaICMS(Reais(c.vItem), Reais(c.vICMS)).Scaled() / 100;
        EXPECT_EQ((item * p + 5000) / 10000, alvo) << c.vItem << " " << c.vICMS << " p " << p;
    }
    // Above R$ 100 a step of 0.01 % may skip the cent: the nearest rate.
    EXPECT_EQ(issuing::AliquotaEfetivaICMS(Reais(1000), Reais(123.45)), Reais(12.35));
    // A zero item value gives a zero rate, with no division by zero.
    EXPECT_TRUE(issuing::AliquotaEfetivaICMS(Reais(0), Reais(1)).IsZero());
}

// The group follows the stored CST whatever the amounts; the rate goes out as
// the layout's fraction.
TEST_F(GerarSATTest, PisAndCofinsByTheirStoredCodeAndRateAsAFraction) {
    // Item 1 is ten units at 2.49, a base of 24.90. PIS at 0.65 % is 0.16185, expected as 0.16;
    // COFINS at 3 % is 0.747, expected as 0.74.
    const int id = Grava({.itens = {{.produto = 5, .quantidade = 10},  // PIS 0.65 %, COFINS 3 %, CST 01
                                    {.produto = 1},                    // CST 06, nothing to pay
                                    {.produto = 3},                    // CST 04 (single phase)
                                    {.produto = 6, .quantidade = 10},
                                    {.produto = 6, .quantidade = 10}}});
    // Updates one column of a single row of this sale, picked by num_item.
    auto item = [&](int n, const char* coluna, const db::Value& valor) {
        Executa(std::string("update pedido_itens set ") + coluna + " = ? where idpedido = ? and num_item = ?",
                {valor, std::int64_t{id}, std::int64_t{n}});
    };
    item(4, "CST_PIS", std::string("49"));
    item(4, "CST_COFINS", std::string("99"));
    // "9 " with a trailing blank and the single digit "7" are read as codes 09 and 07.
    item(5, "CST_PIS", std::string("9 "));
    item(5, "CST_COFINS", std::string("7"));
    ASSERT_TRUE(Gera(id));

    const cfe::TImposto& detergente = CFe().Det[0].Imposto;
    EXPECT_EQ(detergente.PIS.CST, cfe::pis01);
    EXPECT_EQ(detergente.PIS.vBC, Reais(24.9));
    // The rate goes out as a fraction: 0.65 % becomes 0.0065.
    EXPECT_EQ(detergente.PIS.pPIS, Reais(0.0065));
    EXPECT_EQ(detergente.PIS.vPIS, Reais(0.16));
    EXPECT_EQ(detergente.COFINS.CST, cfe::cof01);
    EXPECT_EQ(detergente.COFINS.vBC, Reais(24.9));
    EXPECT_EQ(detergente.COFINS.pCOFINS, Reais(0.03));
    EXPECT_EQ(detergente.COFINS.vCOFINS, Reais(0.74));

    EXPECT_EQ(CFe().Det[1].Imposto.PIS.CST, cfe::pis06);
    EXPECT_EQ(CFe().Det[1].Imposto.COFINS.CST, cfe::cof06);
    EXPECT_EQ(CFe().Det[2].Imposto.PIS.CST, cfe::pis04);
    EXPECT_EQ(CFe().Det[2].Imposto.COFINS.CST, cfe::cof04);
    EXPECT_EQ(CFe().Det[3].Imposto.PIS.CST, cfe::pis49);
    EXPECT_EQ(CFe().Det[3].Imposto.COFINS.CST, cfe::cof99);
    // The rate is kept even though 99 is the stored code, since the group follows the code
    // whatever the amounts.
    EXPECT_EQ(CFe().Det[3].Imposto.COFINS.pCOFINS, Reais(0.03));
    EXPECT_EQ(CFe().Det[4].Imposto.PIS.CST, cfe::pis09);
    EXPECT_EQ(CFe().Det[4].Imposto.COFINS.CST, cfe::cof07);

    // Under Simples Nacional both go in their SN group, CST 49.
    Regime(0);
    // The same stored rows, regenerated under Simples Nacional, give 49 for both taxes on every
    // item whatever was stored.
    ASSERT_TRUE(Gera(id));
    for (const cfe::TDet& det : CFe().Det) {
        EXPECT_EQ(det.Imposto.PIS.CST, cfe::pis49);
        EXPECT_EQ(det.Imposto.COFINS.CST, cfe::cof49);
    }
}

TEST_F(GerarSATTest, PisOrCofinsWithoutACodeStopsTheSale) {
    const int id = Grava({.itens = {{.produto = 6}, {.produto = 6}}});
    // Blanks count as an empty code, and 10 is not an accepted number, so each item yields one
    // problem for its own tax.
    Executa("update pedido_itens set cst_pis = '  ' where idpedido = ? and num_item = 1", {std::int64_t{id}});
    Executa("update pedido_itens set cst_cofins = '10' where idpedido = ? and num_item = 2",
            {std::int64_t{id}});
    const auto problemas = Problemas(id);
    ASSERT_EQ(problemas.size(), 2u);
    // rfind at position 0 checks that the text starts with the item, product and field, followed
    // by the reason.
    EXPECT_EQ(problemas[0].Texto().rfind("item 1, produto 6, imposto/PIS/CST: CST do PIS vazio", 0), 0u)
        << problemas[0].Texto();
    EXPECT_EQ(problemas[1].Texto().rfind("item 2, produto 6, imposto/COFINS/CST: CST do COFINS 10", 0), 0u)
        << problemas[1].Texto();
}

// A discount or surcharge on the header alone: the coupon's total is the
// stored one. A header without a total leaves the items' sum.
TEST_F(GerarSATTest, TheCouponsTotalIsTheStoredTotal) {
    const struct {
        double total;
        double vDescSubtot, vAcresSubtot;
    } casos[] = {{10.47, 0, 0}, {9.47, 1, 0}, {11.97, 0, 1.5}, {0, 0, 0}};
    for (const auto& caso : casos) {
        const int id = Grava(
            {.itens = {{.produto = 5, .quantidade = 2}, {.produto = 6, .quantidade = 2, .desconto = 1.09}}});
        Executa("update pedido set valor_total = ? where id = ?", {caso.total, std::int64_t{id}});
        ASSERT_TRUE(Gera(id));
        EXPECT_EQ(CFe().Total.DescAcrEntr.vDescSubtot, Reais(caso.vDescSubtot)) << caso.total;
        EXPECT_EQ(CFe().Total.DescAcrEntr.vAcresSubtot, Reais(caso.vAcresSubtot)) << caso.total;
        if (caso.total > 0) {
            EXPECT_EQ(cfe::ValorTotal(CFe()), Reais(caso.total));
        }
    }
}

TEST_F(GerarSATTest, EachPaymentKindTheChangeTotalAndItsLine) {
    // Cash lines go out net of their change (50 − 5 = 45 and 20 − 2.5 = 17.5). Only type 2 with
    // "CREDITO" in capitals is a credit card; blank, lowercase or "DEBITO" count as debit.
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
    // Scaled() gives exact integers, so two equal amounts compare equal without floating-point
    // error.
    for (const cfe::TMP& mp : CFe().Pagto) obtidos.insert({mp.cMP, mp.vMP.Scaled()});
    for (const auto& e : esperados) esperadosSemOrdem.insert({e.cMP, Reais(e.vMP).Scaled()});
    // The expected list has eleven entries for twelve stored rows, because the type-7 row yields
    // none.
    EXPECT_EQ(obtidos, esperadosSemOrdem);  // code 7 adds nothing
    // The change of both cash lines adds up to 7.50; its line comes before the operator's, each
    // ended by CRLF.
    EXPECT_EQ(CFe().InfAdic.infCpl, "Valor do troco: R$7,50\r\nOPERADOR: MARIA - Caixa: 001\r\n");
}

TEST_F(GerarSATTest, ChangeInTheTerminalsMaskAndNoPaymentsOnlyTheOperatorLine) {
    // A three-decimal mask makes the change 1.022,100, with '.' between thousands and ',' before
    // the decimals.
    pafecf_->gMascaraDec = "###,###,###,##0.000";
    const int comTroco =
        Grava({.itens = {{.produto = 1}}, .pagamentos = {{.tipo = 0, .valor = 1050, .troco = 1022.1}}});
    ASSERT_TRUE(Gera(comTroco));
    EXPECT_EQ(CFe().InfAdic.infCpl, "Valor do troco: R$1.022,100\r\nOPERADOR: MARIA - Caixa: 001\r\n");

    const int semPagamentos = Grava({.itens = {{.produto = 1}}});
    ASSERT_TRUE(Gera(semPagamentos));
    // With no payment rows Pagto stays empty, and without change only the operator line remains.
    EXPECT_TRUE(CFe().Pagto.empty());
    EXPECT_EQ(CFe().InfAdic.infCpl, "OPERADOR: MARIA - Caixa: 001\r\n");
}

TEST_F(GerarSATTest, TaxBurdenOfTheHeaderZeroForANewSale) {
    const int id = Grava({.itens = {{.produto = 3}}});
    ASSERT_TRUE(Gera(id));
    // A newly stored sale has no tax burden on its header, so the total under that law is zero
    // until the column is set.
    EXPECT_TRUE(CFe().Total.vCFeLei12741.IsZero());
    Executa("update pedido set valor_carga_trib = 3.45 where id = ?", {std::int64_t{id}});
    ASSERT_TRUE(Gera(id));
    EXPECT_EQ(CFe().Total.vCFeLei12741, Reais(3.45));
}

TEST_F(GerarSATTest, ErrorsWhileFillingShownAndFalse) {
    const int id = Grava({.itens = {{.produto = 1}, {.produto = 2}}});
    // A terminal number that is not an integer makes filling fail as an error of the program, not
    // as a problem of the sale.
    pafecf_->gCaixa = "CX1";
    EXPECT_FALSE(Gera(id));
    // Exactly one message is left, the conversion error's own text.
    ASSERT_EQ(Mensagens().size(), 1u);
    EXPECT_EQ(Mensagens()[0], "'CX1' não é um valor inteiro válido");
}

// An item CST that is no code is the sale's data to correct, not an error of
// the program: the sale stops naming it, every item filled.
TEST_F(GerarSATTest, AnItemCstThatIsNoCodeStopsTheSale) {
    const int id = Grava({.itens = {{.produto = 1}, {.produto = 2}}});
    // "0" is too short and "0AB" is not all digits; the problem text quotes the stored value.
    for (const char* cst : {"0", "0AB"}) {
        Executa("update pedido_itens set cst = ? where idpedido = ? and num_item = 2",
                {std::string(cst), std::int64_t{id}});
        const auto problemas = Problemas(id);
        ASSERT_EQ(problemas.size(), 1u) << cst;
        EXPECT_EQ(problemas[0].Texto().rfind(
                      std::string("item 2, produto 2, imposto/ICMS/CST: CST do ICMS \"") + cst, 0),
                  0u)
            << problemas[0].Texto();
        // Both items are still filled, so one bad code does not cut filling short.
        EXPECT_EQ(CFe().Det.size(), 2u);
    }
    // Unlike the terminal number above, a bad item CST leaves no message.
    EXPECT_TRUE(Mensagens().empty());
}

}  // namespace
