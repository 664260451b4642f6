/*
 * Tests TCFeR, which parses CFe XML into a TCFe passed by reference when LerXml runs. Device
 * coupons from CFE_READER_FIXTURES are checked field by field. Short texts built by Aplicacao each
 * probe one rule: tag syntax, the Id prefix, infCpl, the version gate for CEST, quotes around
 * nItem, decimal commas, codes and partial reads on error. A device coupon replaces the document.
 * An application text is read over what it holds: items, payments and observations are appended,
 * and missing groups keep their fields. Fixture, Ler, M and kItem are shared helpers.
 */
#include "sat/cfe/CFeR.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

#include "sat/cfe/CFe.h"
#include "sat/cfe/CFeErro.h"

namespace cfe {
namespace {

using rtl::Currency;

// Shorthand that builds expected Currency values from doubles.
Currency M(double v) {
    return Currency::FromDouble(v);
}

// The file is read in binary so the reader sees its exact bytes; a missing file throws with the
// full path instead of giving an empty text.
std::string Fixture(const std::string& nome) {
    const std::filesystem::path caminho = std::filesystem::path(CFE_READER_FIXTURES) / nome;
    std::ifstream arquivo(caminho, std::ios::binary);
    if (!arquivo) throw std::runtime_error("fixture ausente: " + caminho.string());
    return {std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>()};
}

// Reads into a fresh TCFe and returns it; the result of LerXml is ignored.
TCFe Ler(const std::string& xml) {
    TCFe cfe;
    TCFeR(cfe, xml).LerXml();
    return cfe;
}

// An application XML (no nserieSAT) with the given infCFe attributes and body.
std::string Aplicacao(const std::string& atributos, const std::string& corpo) {
    // Only the infCFe attributes and body vary; the XML declaration and the CFe and infCFe wrapper
    // are fixed.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe><infCFe " + atributos + ">" + corpo +
           "</infCFe></CFe>";
}

// A full item whose ICMS uses CSOSN 102 and whose PIS and COFINS use CST 49, reused by several
// tests.
const std::string kItem =
    "<det nItem=\"1\"><prod><cProd>1</cProd><xProd>A</xProd><CFOP>5102</CFOP><uCom>UN</uCom>"
    "<qCom>1.0000</qCom><vUnCom>2.00</vUnCom><indRegra>A</indRegra></prod><imposto><ICMS><ICMSSN102>"
    "<Orig>0</Orig><CSOSN>102</CSOSN></ICMSSN102></ICMS><PIS><PISSN><CST>49</CST></PISSN></PIS>"
    "<COFINS><COFINSSN><CST>49</CST></COFINSSN></COFINS></imposto></det>";

TEST(CFeRTest, CupomAutorizadoDoEquipamentoCampoACampo) {
    TCFe cfe;
    // What the application had filled stays out: a device coupon replaces the document.
    cfe.Det.New().Prod.cProd = "antigo";
    cfe.Emit.xNome = "antigo";
    // LerXml returns true when the read succeeds.
    ASSERT_TRUE(TCFeR(cfe, Fixture("cfe-autorizado.xml")).LerXml());

    EXPECT_EQ(cfe.infCFe.ID, "35240508272582000177599000040190001234829170");
    EXPECT_DOUBLE_EQ(cfe.infCFe.versao, 0.08);
    EXPECT_DOUBLE_EQ(cfe.infCFe.versaoDadosEnt, 0.08);
    EXPECT_EQ(cfe.infCFe.versaoSB, 10000);

    const TIde& ide = cfe.ide;
    EXPECT_EQ(ide.cUF, 35);
    EXPECT_EQ(ide.cNF, 482917);
    EXPECT_EQ(ide.modelo, 59);
    EXPECT_EQ(ide.nserieSAT, 900004019);
    EXPECT_EQ(ide.nCFe, 123);
    // The emission date-time is split into parts so it compares without floating-point error.
    const rtl::DateTimeParts emissao = rtl::DecodeDateTime(ide.DataHoraEmissao());
    EXPECT_EQ(std::tuple(emissao.year, emissao.month, emissao.day), std::tuple(2024, 5, 14));
    EXPECT_EQ(std::tuple(emissao.hour, emissao.minute, emissao.second), std::tuple(10, 15, 22));
    EXPECT_EQ(ide.cDV, 0);
    EXPECT_EQ(ide.tpAmb, taProducao);
    EXPECT_EQ(ide.CNPJ, "16004385000103");
    EXPECT_EQ(ide.signAC.size(), 344u);
    EXPECT_EQ(ide.assinaturaQRCODE.size(), 344u);
    EXPECT_EQ(ide.numeroCaixa, 2);

    const TEmit& emit = cfe.Emit;
    EXPECT_EQ(emit.CNPJ, "08272582000177");
    EXPECT_EQ(emit.xNome, "MERCEARIA S\xC3\x83O JO\xC3\x83O LTDA");
    EXPECT_EQ(emit.xFant, "MERCEARIA S&J");
    EXPECT_EQ(emit.EnderEmit.xLgr, "RUA DAS PALMEIRAS");
    EXPECT_EQ(emit.EnderEmit.nro, "045");
    EXPECT_EQ(emit.EnderEmit.xCpl, "LOJA 2");
    EXPECT_EQ(emit.EnderEmit.xBairro, "CENTRO");
    EXPECT_EQ(emit.EnderEmit.xMun, "SAO PAULO");
    // CEP is held as an integer, so a leading zero in the text is not kept.
    EXPECT_EQ(emit.EnderEmit.CEP, 1310100);
    EXPECT_EQ(emit.IE, "111111111119");
    EXPECT_EQ(emit.IM, "12345");
    EXPECT_EQ(emit.cRegTrib, RTRegimeNormal);
    EXPECT_EQ(emit.cRegTribISSQN, RTISSMicroempresaMunicipal);
    EXPECT_EQ(emit.indRatISSQN, irNao);

    EXPECT_EQ(cfe.Dest.CNPJCPF, "12345678909");
    EXPECT_EQ(cfe.Dest.xNome, "JOSE DA SILVA");
    EXPECT_EQ(cfe.Entrega.xLgr, "AV PAULISTA");
    EXPECT_EQ(cfe.Entrega.nro, "1000");
    EXPECT_EQ(cfe.Entrega.xCpl, "AP 12");
    EXPECT_EQ(cfe.Entrega.xBairro, "BELA VISTA");
    EXPECT_EQ(cfe.Entrega.xMun, "SAO PAULO");
    EXPECT_EQ(cfe.Entrega.UF, "SP");

    ASSERT_EQ(cfe.Det.Count(), 3u);
    const TDet& leite = cfe.Det[0];
    EXPECT_EQ(leite.nItem, 1);
    EXPECT_EQ(leite.infAdProd, "LOTE 42");
    EXPECT_EQ(leite.Prod.cProd, "7891000100103");
    EXPECT_EQ(leite.Prod.cEAN, "7891000100103");
    EXPECT_EQ(leite.Prod.xProd, "LEITE INTEGRAL 1L");
    EXPECT_EQ(leite.Prod.NCM, "04012010");
    EXPECT_EQ(leite.Prod.CEST, "1701600");
    EXPECT_EQ(leite.Prod.CFOP, "5102");
    EXPECT_EQ(leite.Prod.uCom, "UN");
    EXPECT_EQ(leite.Prod.qCom, M(2));
    // vUnCom is a double, compared with EXPECT_DOUBLE_EQ, while the other money fields are
    // Currency.
    EXPECT_DOUBLE_EQ(leite.Prod.vUnCom, 4.99);
    EXPECT_EQ(leite.Prod.vProd, M(9.98));
    EXPECT_EQ(leite.Prod.indRegra, irArredondamento);
    EXPECT_FALSE(leite.Prod.EhCombustivel);
    EXPECT_EQ(leite.Prod.vDesc, M(0.5));
    EXPECT_EQ(leite.Prod.vOutro, Currency{});
    // The values read agree with each other: vProd 9.98 minus vDesc 0.50 plus vOutro 0 gives vItem
    // 9.48.
    EXPECT_EQ(leite.Prod.vItem, M(9.48));
    ASSERT_EQ(leite.Prod.obsFiscoDet.Count(), 1u);
    EXPECT_EQ(leite.Prod.obsFiscoDet[0].xCampoDet, "Cod.Produto ANP");
    EXPECT_EQ(leite.Prod.obsFiscoDet[0].xTextoDet, "210203001");
    EXPECT_EQ(leite.Imposto.vItem12741, M(1.42));
    EXPECT_EQ(leite.Imposto.ICMS.orig, oeNacional);
    EXPECT_EQ(leite.Imposto.ICMS.CST, cst00);
    EXPECT_EQ(leite.Imposto.ICMS.pICMS, M(18));
    // 18 percent of the 9.48 base is 1.7064, written as 1.71.
    EXPECT_EQ(leite.Imposto.ICMS.vICMS, M(1.71));
    EXPECT_EQ(leite.Imposto.PIS.CST, pis01);
    EXPECT_EQ(leite.Imposto.PIS.vBC, M(9.48));
    EXPECT_EQ(leite.Imposto.PIS.pPIS, M(0.0165));
    // PIS 0.0165 × 9.48 = 0.15642, written as 0.16; COFINS 0.076 × 9.48 = 0.72048, written as
    // 0.72.
    EXPECT_EQ(leite.Imposto.PIS.vPIS, M(0.16));
    EXPECT_EQ(leite.Imposto.COFINS.CST, cof01);
    EXPECT_EQ(leite.Imposto.COFINS.pCOFINS, M(0.076));
    EXPECT_EQ(leite.Imposto.COFINS.vCOFINS, M(0.72));

    const TDet& gasolina = cfe.Det[1];
    EXPECT_EQ(gasolina.nItem, 2);
    EXPECT_EQ(gasolina.Prod.cEAN, "");
    EXPECT_EQ(gasolina.Prod.qCom, M(10.5));
    EXPECT_DOUBLE_EQ(gasolina.Prod.vUnCom, 5.899);
    EXPECT_EQ(gasolina.Prod.indRegra, irTruncamento);
    // EhCombustivel comes out true together with truncation; in the unknown-codes test it follows
    // from indRegra alone.
    EXPECT_TRUE(gasolina.Prod.EhCombustivel);
    EXPECT_EQ(gasolina.Prod.vRatDesc, M(0.3));
    EXPECT_EQ(gasolina.Imposto.ICMS.CST, cst60);
    EXPECT_EQ(gasolina.Imposto.PIS.CST, pis04);
    EXPECT_EQ(gasolina.Imposto.COFINS.CST, cof04);
    EXPECT_TRUE(gasolina.Prod.obsFiscoDet.empty());

    const TDet& servico = cfe.Det[2];
    EXPECT_EQ(servico.Prod.vOutro, M(2));
    EXPECT_EQ(servico.Prod.vRatAcr, M(1));
    const TISSQN& iss = servico.Imposto.ISSQN;
    EXPECT_EQ(iss.vDeducISSQN, Currency{});
    // The service item's base of 52 at 5 percent gives 2.60 of ISSQN.
    EXPECT_EQ(iss.vBC, M(52));
    EXPECT_EQ(iss.vAliq, M(5));
    EXPECT_EQ(iss.vISSQN, M(2.6));
    EXPECT_EQ(iss.cMunFG, 3550308);
    EXPECT_EQ(iss.cListServ, "14.01");
    EXPECT_EQ(iss.cServTribMun, "1401");
    EXPECT_EQ(iss.cNatOp, 1);
    EXPECT_EQ(iss.indIncFisc, iiNao);
    EXPECT_EQ(servico.Imposto.PIS.CST, pis99);
    EXPECT_EQ(servico.Imposto.PIS.qBCProd, M(1));
    EXPECT_EQ(servico.Imposto.PIS.vAliqProd, M(0.1));
    EXPECT_EQ(servico.Imposto.PISST.qBCProd, M(1));
    EXPECT_EQ(servico.Imposto.PISST.vAliqProd, M(0.05));
    EXPECT_EQ(servico.Imposto.PISST.vPIS, M(0.05));
    EXPECT_EQ(servico.Imposto.COFINS.CST, cof99);
    // COFINS 52 × 0.03 = 1.56, the vCOFINS in ISSQNtot below; COFINSST 52 × 0.01 = 0.52 and PISST
    // 1 × 0.05 = 0.05.
    EXPECT_EQ(servico.Imposto.COFINS.vBC, M(52));
    EXPECT_EQ(servico.Imposto.COFINS.pCOFINS, M(0.03));
    EXPECT_EQ(servico.Imposto.COFINSST.vBC, M(52));
    EXPECT_EQ(servico.Imposto.COFINSST.pCOFINS, M(0.01));
    EXPECT_EQ(servico.Imposto.COFINSST.vCOFINS, M(0.52));

    const TTotal& total = cfe.Total;
    EXPECT_EQ(total.vCFe, M(123.11));
    EXPECT_EQ(total.vCFeLei12741, M(21.53));
    EXPECT_EQ(total.ICMSTot.vICMS, M(1.71));
    EXPECT_EQ(total.ICMSTot.vProd, M(71.91));
    EXPECT_EQ(total.ICMSTot.vDesc, M(0.5));
    EXPECT_EQ(total.ICMSTot.vPIS, M(0.16));
    EXPECT_EQ(total.ICMSTot.vCOFINS, M(0.72));
    EXPECT_EQ(total.ISSQNtot.vBC, M(52));
    EXPECT_EQ(total.ISSQNtot.vISS, M(2.6));
    EXPECT_EQ(total.ISSQNtot.vPIS, M(0.1));
    EXPECT_EQ(total.ISSQNtot.vCOFINS, M(1.56));
    EXPECT_EQ(total.ISSQNtot.vPISST, M(0.05));
    EXPECT_EQ(total.ISSQNtot.vCOFINSST, M(0.52));
    EXPECT_EQ(total.DescAcrEntr.vDescSubtot, M(0.3));
    EXPECT_EQ(total.DescAcrEntr.vAcresSubtot, Currency{});

    ASSERT_EQ(cfe.Pagto.Count(), 2u);
    EXPECT_EQ(cfe.Pagto[0].cMP, mpDinheiro);
    EXPECT_EQ(cfe.Pagto[0].vMP, M(50));
    EXPECT_EQ(cfe.Pagto[0].cAdmC, 0);
    EXPECT_EQ(cfe.Pagto[1].cMP, mpCartaodeCredito);
    EXPECT_EQ(cfe.Pagto[1].vMP, M(80));
    EXPECT_EQ(cfe.Pagto[1].cAdmC, 4);
    // Paid 50 + 80 = 130, minus change of 6.89, equals the vCFe of 123.11.
    EXPECT_EQ(cfe.Pagto.vTroco, M(6.89));

    // The two spaces inside infCpl are kept.
    EXPECT_EQ(cfe.InfAdic.infCpl, "Pedido 000123;Vendedor: ANA  MARIA");
    ASSERT_EQ(cfe.InfAdic.obsFisco.Count(), 1u);
    EXPECT_EQ(cfe.InfAdic.obsFisco[0].xCampo, "xCampo1");
    EXPECT_EQ(cfe.InfAdic.obsFisco[0].xTexto, "xTexto1");

    // The signature URI keeps the '#' and the CFe prefix that infCFe.ID drops.
    EXPECT_EQ(cfe.signature.URI, "#CFe35240508272582000177599000040190001234829170");
    // Digest, signature and certificate are checked by length only.
    EXPECT_EQ(cfe.signature.DigestValue.size(), 44u);
    EXPECT_EQ(cfe.signature.SignatureValue.size(), 344u);
    EXPECT_GT(cfe.signature.X509Certificate.size(), 1000u);
    EXPECT_TRUE(cfe.signature.Completa());
}

// The same device coupon as written by another device: white space inside the
// opening tags, versaoDadosEnt before versao, entities and character
// references, a CDATA text and a signature whose elements carry a prefix.
TEST(CFeRTest, CupomComBrancosReferenciasCdataEAssinaturaPrefixada) {
    const TCFe cfe = Ler(Fixture("cfe-autorizado-brancos.xml"));
    EXPECT_EQ(cfe.infCFe.ID, "35240508272582000177599000040190001234829170");
    EXPECT_DOUBLE_EQ(cfe.infCFe.versao, 0.08);
    EXPECT_DOUBLE_EQ(cfe.infCFe.versaoDadosEnt, 0.07);
    EXPECT_EQ(cfe.infCFe.versaoSB, 10000);
    EXPECT_EQ(cfe.ide.nCFe, 123);
    EXPECT_EQ(cfe.ide.cDV, 0);

    ASSERT_EQ(cfe.Det.Count(), 3u);
    EXPECT_EQ(cfe.Det[0].nItem, 1);
    EXPECT_EQ(cfe.Det[1].nItem, 2);
    EXPECT_EQ(cfe.Det[2].nItem, 3);
    const TProd& leite = cfe.Det[0].Prod;
    // The literal is split after the last escape because C and A are hex digits and would
    // otherwise extend the \xBA escape.
    EXPECT_EQ(leite.xProd,
              "LEITE D'OURO A\xC3\xA7\xC3\xBA"
              "CAR & CAF\xC3\x89");
    EXPECT_EQ(leite.CEST, "1701600");  // versao 0.08, whatever versaoDadosEnt says
    ASSERT_EQ(leite.obsFiscoDet.Count(), 1u);
    EXPECT_EQ(leite.obsFiscoDet[0].xCampoDet, "Cod.Produto ANP");
    EXPECT_EQ(leite.obsFiscoDet[0].xTextoDet, "210203001");
    EXPECT_EQ(cfe.Det[1].Prod.cProd, "GAS01");
    EXPECT_DOUBLE_EQ(cfe.Det[1].Prod.vUnCom, 5.899);
    EXPECT_EQ(cfe.Det[2].Imposto.ISSQN.vISSQN, M(2.6));
    EXPECT_EQ(cfe.Total.vCFe, M(123.11));
    EXPECT_EQ(cfe.Pagto.Count(), 2u);

    EXPECT_EQ(cfe.InfAdic.infCpl, "Pedido 000123;Vendedor: ANA & MARIA <caixa 2>");
    ASSERT_EQ(cfe.InfAdic.obsFisco.Count(), 1u);
    EXPECT_EQ(cfe.InfAdic.obsFisco[0].xCampo, "xCampo1");

    const TSignature& assinatura = cfe.signature;
    EXPECT_EQ(assinatura.URI, "#CFe35240508272582000177599000040190001234829170");
    EXPECT_EQ(assinatura.DigestValue, "RxyXoDByJUw7wJrSVCAYyS18i4jneL+XwAz7KADHYik=");
    EXPECT_EQ(assinatura.SignatureValue.size(), 344u);
    EXPECT_GT(assinatura.X509Certificate.size(), 1000u);
    // Prefixed signature elements still fill the method URIs and both Transforms entries.
    EXPECT_EQ(assinatura.SignatureMethod, "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256");
    EXPECT_EQ(assinatura.DigestMethod, "http://www.w3.org/2001/04/xmlenc#sha256");
    EXPECT_EQ(assinatura.Transforms.size(), 2u);

    // Apart from what the layout of the text changes, the same model as the plain coupon.
    TCFe simples = Ler(Fixture("cfe-autorizado.xml"));
    // The three fields the text layout changes are copied over, so one equality covers everything
    // else.
    simples.infCFe.versaoDadosEnt = cfe.infCFe.versaoDadosEnt;
    simples.Det[0].Prod.xProd = leite.xProd;
    simples.InfAdic.infCpl = cfe.InfAdic.infCpl;
    EXPECT_EQ(cfe, simples);
}

// Blanks inside the opening tag (tab, CRLF, spaces around '=' and before '>') and an unknown
// attribute before nItem must not stop the item from being found.
TEST(CFeRTest, ItemComBrancosNaTagNaoSePerde) {
    for (const std::string det :
         {"<det\tnItem=\"1\">", "<det\r\n nItem = \"1\" >", "<det x=\"0\" nItem=\"1\">"}) {
        const TCFe cfe =
            Ler(Aplicacao("versao=\"0.07\"", det + "<prod><cProd>X</cProd></prod></det><total/>"));
        ASSERT_EQ(cfe.Det.Count(), 1u) << det;
        EXPECT_EQ(cfe.Det[0].nItem, 1) << det;
        EXPECT_EQ(cfe.Det[0].Prod.cProd, "X") << det;
    }
    // Attributes separated by a newline and a tab are still read, and the ID loses its CFe prefix.
    const TCFe cfe = Ler("<CFe><infCFe\nId=\"CFe1234\"\tversao=\"0.08\"></infCFe></CFe>");
    EXPECT_EQ(cfe.infCFe.ID, "1234");
    EXPECT_DOUBLE_EQ(cfe.infCFe.versao, 0.08);
}

struct IdCaso {
    const char* nome;
    std::string id;
    std::string esperado;
};
void PrintTo(const IdCaso& caso, std::ostream* os) {
    *os << caso.nome;
}

class IdTest : public testing::TestWithParam<IdCaso> {};

// Every "CFe" in the Id is removed whatever its case, and the rest is upper-cased: "CFe12CFE34cfe"
// gives "1234" and "CFeab1" gives "AB1".
TEST_P(IdTest, RetiraOPrefixoCFe) {
    const TCFe cfe = Ler(Aplicacao("Id=\"" + GetParam().id + "\" versao=\"0.07\"", ""));
    EXPECT_EQ(cfe.infCFe.ID, GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, IdTest,
    testing::Values(IdCaso{"Prefixo", "CFe35240508272582000177599000040190001234829170",
                           "35240508272582000177599000040190001234829170"},
                    IdCaso{"PrefixoMinusculo", "cfe35240508272582000177599000040190001234829170",
                           "35240508272582000177599000040190001234829170"},
                    IdCaso{"SemPrefixo", "35240508272582000177599000040190001234829170",
                           "35240508272582000177599000040190001234829170"},
                    IdCaso{"TodoCFeSai", "CFe12CFE34cfe", "1234"},
                    IdCaso{"LetrasViramMaiusculas", "CFeab1", "AB1"}),
    [](const testing::TestParamInfo<IdCaso>& info) { return std::string(info.param.nome); });

struct InfCplCaso {
    const char* nome;
    std::string infAdic;
    std::string esperado;
};
void PrintTo(const InfCplCaso& caso, std::ostream* os) {
    *os << caso.nome;
}

class InfCplTest : public testing::TestWithParam<InfCplCaso> {};

// An empty infCpl in either form gives empty text; outer blanks are trimmed, inner ones kept, and
// entities decoded.
TEST_P(InfCplTest, LeOTextoComplementar) {
    EXPECT_EQ(Ler(Aplicacao("versao=\"0.07\"", GetParam().infAdic)).InfAdic.infCpl, GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, InfCplTest,
    testing::Values(InfCplCaso{"ElementoVazio", "<infAdic><infCpl/></infAdic>", ""},
                    InfCplCaso{"AbertoEFechado", "<infAdic><infCpl></infCpl></infAdic>", ""},
                    InfCplCaso{"BrancosInternosFicam", "<infAdic><infCpl> a  b </infCpl></infAdic>", "a  b"},
                    InfCplCaso{"Entidades", "<infAdic><infCpl>A &amp; B &lt;c&gt;</infCpl></infAdic>",
                               "A & B <c>"}),
    [](const testing::TestParamInfo<InfCplCaso>& info) { return std::string(info.param.nome); });

struct CestCaso {
    const char* nome;
    std::string atributos;
    std::string cest;  // the element inside prod, or nothing
    std::string esperado;
};
void PrintTo(const CestCaso& caso, std::ostream* os) {
    *os << caso.nome;
}

class CestTest : public testing::TestWithParam<CestCaso> {};

// The CEST element is the same in every case; only the infCFe attributes decide whether it is
// read.
TEST_P(CestTest, LeCestSoDaVersao008EmDiante) {
    const std::string item = "<det nItem=\"1\"><prod><cProd>1</cProd>" + GetParam().cest + "</prod></det>";
    const TCFe cfe = Ler(Aplicacao(GetParam().atributos, item + "<total></total>"));
    ASSERT_EQ(cfe.Det.Count(), 1u);
    EXPECT_EQ(cfe.Det[0].Prod.CEST, GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CestTest,
    testing::Values(CestCaso{"Versao008", "versao=\"0.08\"", "<CEST>1701600</CEST>", "1701600"},
                    CestCaso{"Versao008SemCest", "versao=\"0.08\"", "", ""},
                    CestCaso{"Versao007NaoLe", "versao=\"0.07\"", "<CEST>1701600</CEST>", ""},
                    // An application XML states only versaoDadosEnt, the layout of its data.
                    CestCaso{"VersaoDadosEntConta", "versaoDadosEnt=\"0.08\"", "<CEST>1701600</CEST>",
                             "1701600"},
                    // ...but a versao written after it is the document's version.
                    CestCaso{"VersaoDepoisDeVersaoDadosEnt", "versaoDadosEnt=\"0.08\" versao=\"0.07\"",
                             "<CEST>1701600</CEST>", ""}),
    [](const testing::TestParamInfo<CestCaso>& info) { return std::string(info.param.nome); });

// Reading the same application text twice into one TCFe appends again, so each of the item,
// payment and observation lists goes from one to two entries.
TEST(CFeRTest, XmlDaAplicacaoLidoDuasVezesDobraItensEPagamentos) {
    const std::string xml = Aplicacao(
        "versaoDadosEnt=\"0.07\"",
        "<ide><CNPJ>16004385000103</CNPJ><signAC>SGR</signAC><numeroCaixa>001</numeroCaixa></ide>" + kItem +
            "<total><vCFeLei12741>0.00</vCFeLei12741></total><pgto><MP><cMP>01</cMP><vMP>2.00</vMP></MP></"
            "pgto>"
            "<infAdic><infCpl>x</infCpl><obsFisco xCampo=\"a\"><xTexto>b</xTexto></obsFisco></infAdic>");
    TCFe cfe;
    TCFeR(cfe, xml).LerXml();
    TCFeR(cfe, xml).LerXml();
    EXPECT_EQ(cfe.Det.Count(), 2u);
    EXPECT_EQ(cfe.Pagto.Count(), 2u);
    EXPECT_EQ(cfe.InfAdic.obsFisco.Count(), 2u);
    // versaoDadosEnt is no versao: the document's own stays.
    EXPECT_DOUBLE_EQ(cfe.infCFe.versao, 0);
    EXPECT_DOUBLE_EQ(cfe.infCFe.versaoDadosEnt, 0.07);
    // numeroCaixa is written as 001 and reads as 1.
    EXPECT_EQ(cfe.ide.numeroCaixa, 1);
}

TEST(CFeRTest, XmlDaAplicacaoPreservaEmitenteJaPreenchido) {
    TCFe cfe;
    cfe.Emit.xNome = "LOJA";
    cfe.Emit.IE = "123";
    cfe.Emit.cRegTrib = RTRegimeNormal;
    cfe.Emit.EnderEmit.xLgr = "RUA";
    cfe.Total.ICMSTot.vProd = M(5);
    TCFeR(cfe, Aplicacao("versaoDadosEnt=\"0.07\"",
                         "<emit><CNPJ>08272582000177</CNPJ><IE></IE><indRatISSQN>N</indRatISSQN></emit>"
                         "<total><vCFeLei12741>1.00</vCFeLei12741></total>"))
        .LerXml();
    // In a read emit group, CNPJ and indRatISSQN are replaced. xNome, cRegTrib and the address,
    // absent from the text, keep their values, and so does IE even though the text has it empty.
    EXPECT_EQ(cfe.Emit.CNPJ, "08272582000177");
    EXPECT_EQ(cfe.Emit.xNome, "LOJA");
    EXPECT_EQ(cfe.Emit.IE, "123");
    EXPECT_EQ(cfe.Emit.cRegTrib, RTRegimeNormal);
    EXPECT_EQ(cfe.Emit.indRatISSQN, irNao);
    EXPECT_EQ(cfe.Emit.EnderEmit.xLgr, "RUA");
    // A group that is missing keeps its fields; a field missing from a group read gives 0.
    EXPECT_EQ(cfe.Total.ICMSTot.vProd, M(5));
    EXPECT_EQ(cfe.Total.vCFeLei12741, M(1));
    EXPECT_EQ(cfe.Total.vCFe, Currency{});
}

// A CPF in emit is stored in Emit.CNPJ; one in dest goes to Dest.CNPJCPF.
TEST(CFeRTest, EmitComCpfQuandoNaoHaCnpj) {
    EXPECT_EQ(Ler(Aplicacao("versao=\"0.07\"", "<emit><CPF>12345678909</CPF></emit>")).Emit.CNPJ,
              "12345678909");
    EXPECT_EQ(Ler(Aplicacao("versao=\"0.07\"", "<dest><CPF>12345678909</CPF></dest>")).Dest.CNPJCPF,
              "12345678909");
}

struct AspaCaso {
    const char* nome;
    std::string versao;
    std::string det;
    bool le;
};
void PrintTo(const AspaCaso& caso, std::ostream* os) {
    *os << caso.nome;
}

class AspaTest : public testing::TestWithParam<AspaCaso> {};

// nItem is read only when it is quoted with the same quote as the versao attribute. A mismatched
// quote, a missing quote or a non-number makes LerXml throw ECFeErro, and no item is kept.
TEST_P(AspaTest, NumeroDoItemSegueAAspaDeVersao) {
    const std::string item = GetParam().det + "<prod><cProd>X</cProd></prod></det>";
    const std::string xml = Aplicacao(GetParam().versao, item + "<total></total>");
    TCFe cfe;
    if (GetParam().le) {
        TCFeR(cfe, xml).LerXml();
        ASSERT_EQ(cfe.Det.Count(), 1u);
        EXPECT_EQ(cfe.Det[0].nItem, 7);
        EXPECT_EQ(cfe.Det[0].Prod.cProd, "X");
    } else {
        EXPECT_THROW(TCFeR(cfe, xml).LerXml(), ECFeErro);
        EXPECT_EQ(cfe.Det.Count(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, AspaTest,
    testing::Values(AspaCaso{"DuplasDuplas", "versao=\"0.07\"", "<det nItem=\"7\">", true},
                    AspaCaso{"SimplesSimples", "versao='0.07'", "<det nItem='7'>", true},
                    AspaCaso{"SimplesComVersaoDupla", "versao=\"0.07\"", "<det nItem='7'>", false},
                    AspaCaso{"NaoNumero", "versao=\"0.07\"", "<det nItem=\"sete\">", false},
                    AspaCaso{"SemAspa", "versao=\"0.07\"", "<det nItem=7>", false}),
    [](const testing::TestParamInfo<AspaCaso>& info) { return std::string(info.param.nome); });

// nItem "01" reads as 1, and the first item gets its own product X, not Y from the item after it.
TEST(CFeRTest, NumeroDeItemComZerosLeOProprioItem) {
    const TCFe cfe = Ler(Aplicacao("versao=\"0.07\"",
                                   "<dest><xNome>D</xNome></dest>"
                                   "<det nItem=\"01\"><prod><cProd>X</cProd></prod></det>"
                                   "<det nItem=\"2\"><prod><cProd>Y</cProd></prod></det><total/>"));
    ASSERT_EQ(cfe.Det.Count(), 2u);
    EXPECT_EQ(cfe.Det[0].nItem, 1);
    EXPECT_EQ(cfe.Det[0].Prod.cProd, "X");
    EXPECT_EQ(cfe.Det[1].Prod.cProd, "Y");
}

// A decimal comma reads like a point. Trailing junk such as "1.5x" gives a zero quantity rather
// than 1.5 or an error.
TEST(CFeRTest, QuantidadeComVirgulaOuPontoLeIgual) {
    auto qCom = [](const std::string& valor) {
        const TCFe cfe =
            Ler(Aplicacao("versao=\"0.07\"", "<det nItem=\"1\"><prod><qCom>" + valor + "</qCom><vUnCom>" +
                                                 valor + "</vUnCom></prod></det>"));
        return std::pair(cfe.Det[0].Prod.qCom, cfe.Det[0].Prod.vUnCom);
    };
    EXPECT_EQ(qCom("1,5"), qCom("1.5"));
    EXPECT_EQ(qCom("1,5").first, M(1.5));
    // vUnCom is a double, so it is compared with 1.5 directly.
    EXPECT_EQ(qCom("1,5").second, 1.5);
    EXPECT_EQ(qCom("1.5x").first, Currency{});
}

// Once a pgto group exists, an MP group inside infAdic is taken as a second payment, and vTroco is
// read from pgto.
TEST(CFeRTest, MPForaDePgtoContaComoPagamento) {
    const TCFe cfe = Ler(Aplicacao("versao=\"0.07\"",
                                   "<total><vCFe>3.00</vCFe></total><pgto><MP><cMP>01</cMP><vMP>1.00</vMP></"
                                   "MP><vTroco>0.50</vTroco></pgto>"
                                   "<infAdic><MP><cMP>04</cMP><vMP>2.00</vMP></MP></infAdic>"));
    ASSERT_EQ(cfe.Pagto.Count(), 2u);
    EXPECT_EQ(cfe.Pagto[1].cMP, mpCartaodeDebito);
    EXPECT_EQ(cfe.Pagto[1].vMP, M(2));
    EXPECT_EQ(cfe.Pagto.vTroco, M(0.5));
    // Without pgto no payment is read at all.
    EXPECT_EQ(Ler(Aplicacao("versao=\"0.07\"", "<infAdic><MP><vMP>2.00</vMP></MP></infAdic>")).Pagto.Count(),
              0u);
}

// None of these codes makes reading throw. Where the codes test shows FirstValue, the result
// matches it: taProducao, pis01 and mpDinheiro.
TEST(CFeRTest, CodigosDesconhecidosDaoOPrimeiroValor) {
    const TCFe cfe = Ler(Aplicacao(
        "versao=\"0.07\"",
        "<ide><tpAmb>9</tpAmb></ide><emit><cRegTrib>2</cRegTrib><cRegTribISSQN>x</cRegTribISSQN></emit>"
        "<det "
        "nItem=\"1\"><prod><indRegra>t</indRegra></prod><imposto><ICMS><ICMS00><Orig>9</Orig><CST>77</CST>"
        "</ICMS00></ICMS><PIS><PISAliq><CST>00</CST></PISAliq></PIS></imposto></det>"
        "<pgto><MP><cMP>07</cMP></MP></pgto>"));
    EXPECT_EQ(cfe.ide.tpAmb, taProducao);
    EXPECT_EQ(cfe.Emit.cRegTrib, RTSimplesNacional);
    EXPECT_EQ(cfe.Emit.cRegTribISSQN, RTISSNenhum);
    EXPECT_EQ(cfe.Det[0].Prod.indRegra, irTruncamento);  // codes compare without regard to case
    EXPECT_TRUE(cfe.Det[0].Prod.EhCombustivel);
    EXPECT_EQ(cfe.Det[0].Imposto.ICMS.orig, oeNacional);
    EXPECT_EQ(cfe.Det[0].Imposto.ICMS.CST, cst00);
    EXPECT_EQ(cfe.Det[0].Imposto.PIS.CST, pis01);
    EXPECT_EQ(cfe.Pagto[0].cMP, mpDinheiro);
    // "0" reads as RTRegimeNormal, as in the codes test.
    EXPECT_EQ(Ler(Aplicacao("versao=\"0.07\"", "<emit><cRegTrib>0</cRegTrib></emit>")).Emit.cRegTrib,
              RTRegimeNormal);
}

// The Id and cUF read before the bad dEmi stay after the throw; the item that follows is never
// reached.
TEST(CFeRTest, DataQueNaoConverteInterrompeEGuardaOQueFoiLido) {
    TCFe cfe;
    const std::string xml =
        Aplicacao("Id=\"CFe1\" versao=\"0.07\"",
                  "<ide><cUF>35</cUF><nserieSAT>1</nserieSAT><dEmi>2024AB14</dEmi></ide>" + kItem);
    EXPECT_THROW(TCFeR(cfe, xml).LerXml(), ECFeErro);
    EXPECT_EQ(cfe.infCFe.ID, "1");
    EXPECT_EQ(cfe.ide.cUF, 35);
    EXPECT_EQ(cfe.Det.Count(), 0u);
}

// Absent versao and versaoDadosEnt, and a versaoSB of "x1" that does not convert, leave the
// earlier values without any error.
TEST(CFeRTest, VersoesAusentesOuInvalidasFicam) {
    TCFe cfe;
    cfe.infCFe.versao = 0.07;
    cfe.infCFe.versaoDadosEnt = 0.07;
    cfe.infCFe.versaoSB = 10000;
    TCFeR(cfe, Aplicacao("versaoSB=\"x1\"", "")).LerXml();
    EXPECT_DOUBLE_EQ(cfe.infCFe.versao, 0.07);
    EXPECT_DOUBLE_EQ(cfe.infCFe.versaoDadosEnt, 0.07);
    EXPECT_EQ(cfe.infCFe.versaoSB, 10000);
}

// 3000 of each repeated group are read: items with a nested obsFiscoDet, payments and
// observations. The last payment is 3000.00.
TEST(CFeRTest, MuitosGruposRepetidosSaoTodosLidos) {
    constexpr int kQuantos = 3000;
    std::string corpo;
    for (int i = 1; i <= kQuantos; ++i)
        corpo += "<det nItem=\"" + std::to_string(i) + "\"><prod><cProd>" + std::to_string(i) +
                 "</cProd><obsFiscoDet xCampoDet=\"c\"><xTextoDet>t</xTextoDet></obsFiscoDet></prod></det>";
    corpo += "<total></total><pgto>";
    for (int i = 1; i <= kQuantos; ++i)
        corpo += "<MP><cMP>01</cMP><vMP>" + std::to_string(i) + ".00</vMP></MP>";
    corpo += "</pgto><infAdic>";
    for (int i = 1; i <= kQuantos; ++i)
        corpo += "<obsFisco xCampo=\"" + std::to_string(i) + "\"><xTexto>x</xTexto></obsFisco>";
    corpo += "</infAdic>";
    const TCFe cfe = Ler(Aplicacao("versao=\"0.07\"", corpo));
    ASSERT_EQ(cfe.Det.Count(), static_cast<std::size_t>(kQuantos));
    ASSERT_EQ(cfe.Pagto.Count(), static_cast<std::size_t>(kQuantos));
    ASSERT_EQ(cfe.InfAdic.obsFisco.Count(), static_cast<std::size_t>(kQuantos));
    EXPECT_EQ(cfe.Det[kQuantos - 1].Prod.cProd, std::to_string(kQuantos));
    EXPECT_EQ(cfe.Det[kQuantos - 1].Prod.obsFiscoDet.Count(), 1u);
    EXPECT_EQ(cfe.Pagto[kQuantos - 1].vMP, M(kQuantos));
    EXPECT_EQ(cfe.InfAdic.obsFisco[kQuantos - 1].xCampo, std::to_string(kQuantos));
}

// None of these texts has a complete group, so the document must equal its copy. Even the unclosed
// ide carrying cUF 1 leaves cUF at 35.
TEST(CFeRTest, TextoSemGruposNaoMudaODocumento) {
    TCFe cfe;
    cfe.ide.cUF = 35;
    cfe.Emit.xNome = "LOJA";
    for (const std::string xml : {"", "lixo", "<CFe>", "<infCFe>", "<ide><cUF>1</cUF>"}) {
        TCFe copia = cfe;
        TCFeR(copia, xml).LerXml();
        EXPECT_EQ(copia, cfe) << xml;
    }
}

}  // namespace
}  // namespace cfe
