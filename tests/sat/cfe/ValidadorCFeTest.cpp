/*
 * Tests ValidaCFe, which checks a CF-e and returns its problems; each problem carries nItem,
 * cProd, campo, mensagem and a Texto() rendering. VendaValida builds a two-item sale that passes
 * every rule. The table test breaks one thing in a fresh copy and requires exactly one problem,
 * naming the right item, product and field. The last test breaks three things at once and checks
 * that all three come back, their order, and the text prefixes of item and document problems.
 */
#include "sat/cfe/ValidadorCFe.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/sat/cfe/CFeWriterFixture.h"

namespace cfe {
namespace {

using teste::M;

// A sale of two items that every rule lets through.
TCFe VendaValida() {
    // Starts from the fixture's one-item sale and adds a consumer whose CPF passes the check; the
    // "CPF" case changes only the last digit to 4 and is refused.
    TCFe cfe = teste::VendaSimples();
    cfe.Dest.CNPJCPF = "529.982.247-25";
    cfe.Dest.xNome = "ANA";
    // The new item is overwritten with a copy of item 1, so it inherits every field; the lines
    // below then change only its number, product code, GTIN and tax codes.
    TDet& det = cfe.Det.New();
    det = cfe.Det[0];
    det.nItem = 2;
    det.Prod.cProd = "7";
    det.Prod.cEAN = "7891000315507";
    // Item 2 uses ICMS CST 60, one of the codes the "ICMS 50" case lists as accepted ("40, 41 e
    // 60").
    det.Imposto.ICMS.CST = cst60;
    det.Imposto.PIS.CST = pis04;
    det.Imposto.COFINS.CST = cof04;
    // The "pagamento curto" case shows that 1.99 is refused, so 2.00 here is what covers the
    // sale's total.
    cfe.Pagto[0].vMP = M(2);
    return cfe;
}

TEST(ValidadorCFe, AValidSaleHasNoProblem) {
    EXPECT_TRUE(ValidaCFe(VendaValida()).empty());
    TCFe simples = VendaValida();
    // Under Simples Nacional each item needs a CSOSN, and PIS/COFINS must be CST 49 (the "PISSN"
    // case refuses 01), so both items are changed together.
    simples.Emit.cRegTrib = RTSimplesNacional;
    simples.Det[0].Imposto.ICMS.CSOSN = csosn900;
    simples.Det[1].Imposto.ICMS.CSOSN = csosn500;
    for (TDet& det : simples.Det) {
        det.Imposto.PIS.CST = pis49;
        det.Imposto.COFINS.CST = cof49;
    }
    EXPECT_TRUE(ValidaCFe(simples).empty());
}

// One change of the valid sale, and the one problem it must give.
TEST(ValidadorCFe, EachRuleNamesItemProductAndField) {
    // nItem 0 marks a problem on the whole document. trecho is a substring that must appear in the
    // message. In "numeração", nItem 3 is the number the case gave to the second item.
    const struct {
        const char* caso;
        std::function<void(TCFe&)> muda;
        int nItem;
        const char* campo;
        const char* trecho;
    } casos[] = {
        {"CPF", [](TCFe& c) { c.Dest.CNPJCPF = "529.982.247-24"; }, 0, "dest/CPF", "529.982.247-24"},
        {"CPF curto", [](TCFe& c) { c.Dest.CNPJCPF = "5299822472"; }, 0, "dest/CPF", "10 dígitos"},
        {"CNPJ", [](TCFe& c) { c.Dest.CNPJCPF = "47351928000185"; }, 0, "dest/CNPJ", "47351928000185"},
        {"nome", [](TCFe& c) { c.Dest.xNome = "A"; }, 0, "dest/xNome", "de 2 a 60"},
        {"emitente", [](TCFe& c) { c.Emit.CNPJ = "61099008000142"; }, 0, "emit/CNPJ", "cadastro da empresa"},
        {"IE", [](TCFe& c) { c.Emit.IE = "1"; }, 0, "emit/IE", "de 2 a 12"},
        {"software house", [](TCFe& c) { c.ide.CNPJ = "1671611400017"; }, 0, "ide/CNPJ", "software house"},
        {"signAC", [](TCFe& c) { c.ide.signAC = " "; }, 0, "ide/signAC", "vazia"},
        {"caixa", [](TCFe& c) { c.ide.numeroCaixa = 1000; }, 0, "ide/numeroCaixa", "1000"},
        {"entrega sem rua",
         [](TCFe& c) {
             c.Entrega.nro = "12";
             c.Entrega.xBairro = "CENTRO";
             c.Entrega.xMun = "SAO PAULO";
             c.Entrega.UF = "SP";
         },
         0, "entrega/xLgr", "em branco"},
        {"entrega UF", [](TCFe& c) { c.Entrega = {"RUA A", "1", "", "CENTRO", "SAO PAULO", "XX"}; }, 0,
         "entrega/UF", "XX"},
        {"numeração", [](TCFe& c) { c.Det[1].nItem = 3; }, 3, "det/nItem", "posição 2"},
        {"GTIN", [](TCFe& c) { c.Det[1].Prod.cEAN = "0000000000007"; }, 2, "prod/cEAN", "0000000000007"},
        {"NCM", [](TCFe& c) { c.Det[1].Prod.NCM = "1006302"; }, 2, "prod/NCM", "8 dígitos"},
        {"CFOP", [](TCFe& c) { c.Det[1].Prod.CFOP = "1102"; }, 2, "prod/CFOP", "saída"},
        {"descrição", [](TCFe& c) { c.Det[1].Prod.xProd = "  "; }, 2, "prod/xProd", "em branco"},
        {"unidade", [](TCFe& c) { c.Det[1].Prod.uCom = "CAIXINHA"; }, 2, "prod/uCom", "de 1 a 6"},
        {"quantidade", [](TCFe& c) { c.Det[1].Prod.qCom = {}; }, 2, "prod/qCom", "maior que zero"},
        {"desconto", [](TCFe& c) { c.Det[1].Prod.vDesc = M(1.01); }, 2, "prod/vDesc", "maior que o valor"},
        {"ICMS sem grupo", [](TCFe& c) { c.Det[1].Imposto.ICMS.CST = cst10; }, 2, "imposto/ICMS/CST",
         "CST do ICMS 10"},
        {"ICMS 50", [](TCFe& c) { c.Det[1].Imposto.ICMS.CST = cst50; }, 2, "imposto/ICMS/CST", "40, 41 e 60"},
        {"alíquota ICMS", [](TCFe& c) { c.Det[0].Imposto.ICMS.pICMS = M(180); }, 1,
         "imposto/ICMS/ICMS00/pICMS", "180.00"},
        {"CSOSN",
         [](TCFe& c) {
             c.Emit.cRegTrib = RTSimplesNacional;
             for (TDet& d : c.Det) {
                 d.Imposto.ICMS.CSOSN = csosn102;
                 d.Imposto.PIS.CST = pis49;
                 d.Imposto.COFINS.CST = cof49;
             }
             c.Det[1].Imposto.ICMS.CSOSN = csosn101;
         },
         2, "imposto/ICMS/CSOSN", "CSOSN 101"},
        {"sem CSOSN",
         [](TCFe& c) {
             c.Emit.cRegTrib = RTSimplesNacional;
             for (TDet& d : c.Det) {
                 d.Imposto.ICMS.CSOSN = csosn102;
                 d.Imposto.PIS.CST = pis49;
                 d.Imposto.COFINS.CST = cof49;
             }
             c.Det[0].Imposto.ICMS.CSOSN = csosnVazio;
         },
         1, "imposto/ICMS/CSOSN", "sem CSOSN"},
        {"PISSN",
         [](TCFe& c) {
             c.Emit.cRegTrib = RTSimplesNacional;
             for (TDet& d : c.Det) {
                 d.Imposto.ICMS.CSOSN = csosn102;
                 d.Imposto.PIS.CST = pis49;
                 d.Imposto.COFINS.CST = cof49;
             }
             c.Det[1].Imposto.PIS.CST = pis01;
         },
         2, "imposto/PIS/CST", "só aceita o CST 49"},
        {"alíquota PIS em percentual", [](TCFe& c) { c.Det[0].Imposto.PIS.pPIS = M(1.65); }, 1,
         "imposto/PIS/pPIS", "1.6500"},
        {"COFINS de entrada", [](TCFe& c) { c.Det[1].Imposto.COFINS.CST = cof50; }, 2, "imposto/COFINS/CST",
         "COFINS 50"},
        {"PISOutr 98", [](TCFe& c) { c.Det[0].Imposto.PIS.CST = pis98; }, 1, "imposto/PIS/CST",
         "01 a 09, 49 e 99"},
        {"pagamento curto", [](TCFe& c) { c.Pagto[0].vMP = M(1.99); }, 0, "pgto", "1.99"},
        {"sem pagamento", [](TCFe& c) { c.Pagto.Clear(); }, 0, "pgto/MP", "forma de pagamento"},
        {"desconto e acréscimo",
         [](TCFe& c) {
             c.Total.DescAcrEntr.vDescSubtot = M(0.1);
             c.Total.DescAcrEntr.vAcresSubtot = M(0.1);
         },
         0, "total/DescAcrEntr", "um ou outro"},
        {"desconto do subtotal", [](TCFe& c) { c.Total.DescAcrEntr.vDescSubtot = M(2); }, 0,
         "total/DescAcrEntr/vDescSubtot", "menor que a soma"},
        {"credenciadora", [](TCFe& c) { c.Pagto[0].cAdmC = 35; }, 0, "pgto/MP/cAdmC", "35"},
        {"serviço sem IM",
         [](TCFe& c) {
             c.Det[1].Imposto.ISSQN.cNatOp = 1;
             c.Det[1].Imposto.ISSQN.vAliq = M(5);
         },
         2, "emit/IM", "inscrição municipal"},
        {"lista de serviços",
         [](TCFe& c) {
             c.Emit.IM = "12345";
             c.Det[1].Imposto.ISSQN.cNatOp = 1;
             c.Det[1].Imposto.ISSQN.cListServ = "1401";
         },
         2, "imposto/ISSQN/cListServ", "99.99"},
        {"tributação municipal",
         [](TCFe& c) {
             c.Emit.IM = "12345";
             c.Det[1].Imposto.ISSQN.cNatOp = 1;
             c.Det[1].Imposto.ISSQN.cServTribMun = "1401";
         },
         2, "imposto/ISSQN/cServTribMun", "exatamente 20"},
        {"sem itens", [](TCFe& c) { c.Det.Clear(); }, 0, "det", "1 a 500"},
    };
    // Each case starts from a fresh valid sale, so no change leaks into the next case.
    for (const auto& c : casos) {
        TCFe cfe = VendaValida();
        c.muda(cfe);
        const auto problemas = ValidaCFe(cfe);
        // ASSERT stops this test before problemas[0] is read from an empty or wrong-sized list;
        // the message shows the case name and the first problem's text.
        ASSERT_EQ(problemas.size(), 1u) << c.caso << (problemas.empty() ? "" : ": " + problemas[0].Texto());
        EXPECT_EQ(problemas[0].nItem, c.nItem) << c.caso;
        // Maps nItem to the item's index. 0 expects no product, 3 (the renumbered second item)
        // maps to index 1, and otherwise index nItem-1 is used; for example nItem 2 reads
        // Det[1].Prod.cProd, "7".
        EXPECT_EQ(problemas[0].cProd, c.nItem == 0 ? "" : cfe.Det[c.nItem == 3 ? 1 : c.nItem - 1].Prod.cProd)
            << c.caso;
        EXPECT_EQ(problemas[0].campo, c.campo) << c.caso;
        EXPECT_NE(problemas[0].mensagem.find(c.trecho), std::string::npos)
            << c.caso << ": " << problemas[0].mensagem;
    }
}

// Three independent faults (CPF, GTIN, ICMS CST 70 without a group) must all be reported in one
// call, not just the first.
TEST(ValidadorCFe, EveryProblemAtOnceAndTheirText) {
    TCFe cfe = VendaValida();
    cfe.Dest.CNPJCPF = "11111111112";
    cfe.Det[1].Prod.cEAN = "123";
    cfe.Det[1].Imposto.ICMS.CST = cst70;
    const auto problemas = ValidaCFe(cfe);
    // The order is fixed: the document's consumer problem comes first, then item 2's GTIN, then
    // its ICMS.
    ASSERT_EQ(problemas.size(), 3u);
    EXPECT_EQ(problemas[0].campo, "dest/CPF");
    // rfind(prefix, 0) == 0 is a starts-with test. An item problem's text begins with "item N,
    // produto X, campo: ".
    EXPECT_EQ(problemas[1].Texto().rfind("item 2, produto 7, prod/cEAN: ", 0), 0u) << problemas[1].Texto();
    EXPECT_EQ(problemas[2].Texto().rfind("item 2, produto 7, imposto/ICMS/CST: CST do ICMS 70 sem grupo", 0),
              0u)
        << problemas[2].Texto();
    // A document-level problem has no item prefix: its text starts directly with the field.
    EXPECT_EQ(problemas[0].Texto().rfind("dest/CPF: CPF do consumidor", 0), 0u) << problemas[0].Texto();
}

}  // namespace
}  // namespace cfe
