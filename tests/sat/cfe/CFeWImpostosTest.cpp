// The tax groups of an item: which inner group each regime and code selects,
// and which fields each form writes.
#include <gtest/gtest.h>

#include "tests/sat/cfe/CFeWriterFixture.h"

namespace cfe {
namespace {
using teste::M;
using teste::Trecho;
using teste::VendaSimples;

// One row of the ICMS table: the regime and codes set on the item, the flag passed to GerarXML,
// and the ICMS fragment that Trecho cuts out.
struct CasoICMS {
    TRegTrib regime;
    TCSTIcms cst;
    TCSOSNIcms csosn;
    // The pair of csosn900 rows shows what the flag changes: with true, vICMS is left out, and
    // with false, the 0.18 set in the loop is written.
    bool app;
    const char* esperado;
};

// Under regime normal, CST 00, 20 and 90 choose ICMS00; CST 40, 41, 50 and 60 choose ICMS40; CST
// 10 and part 90 leave the group empty. Under Simples Nacional the CSOSN decides: 102, 300, 400
// and 500 choose ICMSSN102, 900 chooses ICMSSN900, and 101 or an empty CSOSN gives an empty group.
TEST(CFeWImpostos, GrupoICMSPorRegimeECodigo) {
    // The cst90 row sets csosn102 and still gets ICMS00, and the Simples rows all keep cst00, so
    // each regime reads only its own code.
    const CasoICMS casos[] = {
        {RTRegimeNormal, cst00, csosnVazio, true,
         "<ICMS><ICMS00><Orig>2</Orig><CST>00</CST><pICMS>18.00</pICMS></ICMS00></ICMS>"},
        {RTRegimeNormal, cst20, csosnVazio, false,
         "<ICMS><ICMS00><Orig>2</Orig><CST>20</CST><pICMS>18.00</pICMS><vICMS>0.18</vICMS></ICMS00></ICMS>"},
        {RTRegimeNormal, cst90, csosn102, true,
         "<ICMS><ICMS00><Orig>2</Orig><CST>90</CST><pICMS>18.00</pICMS></ICMS00></ICMS>"},
        {RTRegimeNormal, cst40, csosnVazio, false,
         "<ICMS><ICMS40><Orig>2</Orig><CST>40</CST></ICMS40></ICMS>"},
        {RTRegimeNormal, cst41, csosnVazio, true,
         "<ICMS><ICMS40><Orig>2</Orig><CST>41</CST></ICMS40></ICMS>"},
        {RTRegimeNormal, cst50, csosnVazio, true,
         "<ICMS><ICMS40><Orig>2</Orig><CST>50</CST></ICMS40></ICMS>"},
        {RTRegimeNormal, cst60, csosnVazio, true,
         "<ICMS><ICMS40><Orig>2</Orig><CST>60</CST></ICMS40></ICMS>"},
        {RTRegimeNormal, cst10, csosnVazio, true, "<ICMS></ICMS>"},
        {RTRegimeNormal, cstPart90, csosnVazio, false, "<ICMS></ICMS>"},
        {RTSimplesNacional, cst00, csosn102, true,
         "<ICMS><ICMSSN102><Orig>2</Orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>"},
        {RTSimplesNacional, cst00, csosn300, false,
         "<ICMS><ICMSSN102><Orig>2</Orig><CSOSN>300</CSOSN></ICMSSN102></ICMS>"},
        {RTSimplesNacional, cst00, csosn400, true,
         "<ICMS><ICMSSN102><Orig>2</Orig><CSOSN>400</CSOSN></ICMSSN102></ICMS>"},
        {RTSimplesNacional, cst00, csosn500, true,
         "<ICMS><ICMSSN102><Orig>2</Orig><CSOSN>500</CSOSN></ICMSSN102></ICMS>"},
        {RTSimplesNacional, cst00, csosn900, true,
         "<ICMS><ICMSSN900><Orig>2</Orig><CSOSN>900</CSOSN><pICMS>18.00</pICMS></ICMSSN900></ICMS>"},
        {RTSimplesNacional, cst00, csosn900, false,
         "<ICMS><ICMSSN900><Orig>2</Orig><CSOSN>900</CSOSN><pICMS>18.00</pICMS><vICMS>0.18</vICMS></"
         "ICMSSN900></ICMS>"},
        {RTSimplesNacional, cst00, csosn101, true, "<ICMS></ICMS>"},
        {RTSimplesNacional, cst00, csosnVazio, true, "<ICMS></ICMS>"},
    };
    // Each row starts from a new VendaSimples, so no field set by an earlier row carries over.
    for (const CasoICMS& c : casos) {
        TCFe cfe = VendaSimples();
        cfe.Emit.cRegTrib = c.regime;
        TICMS& icms = cfe.Det[0].Imposto.ICMS;
        // This origin is written as Orig 2, and pICMS 18.00 comes from VendaSimples.
        icms.orig = oeEstrangeiraAdquiridaBrasil;
        icms.CST = c.cst;
        icms.CSOSN = c.csosn;
        // vICMS is set on every row, but only the ICMS00 and ICMSSN900 forms write it, and only
        // when app is false.
        icms.vICMS = M(0.18);
        // The streamed message names the row, because a table-driven loop would otherwise report
        // only the differing strings.
        EXPECT_EQ(Trecho(cfe.GerarXML(c.app), "ICMS"), c.esperado)
            << "regime " << c.regime << " CST " << c.cst << " CSOSN " << c.csosn << " app " << c.app;
    }
}

// One row of the PIS table. Only the quantity pair varies by row; vBC, pPIS and vPIS are set the
// same way in the loop.
struct CasoPIS {
    TRegTrib regime;
    TCstPis cst;
    double qBCProd;
    double vAliqProd;
    bool app;
    const char* esperado;
};

// Under regime normal, CST 01, 02 and 05 choose PISAliq, 03 chooses PISQtde, 04, 06 and 09 choose
// PISNT, 49 chooses PISSN, and 50, 99 and 75 choose PISOutr. Under Simples Nacional, both CSTs
// shown go to PISSN with only the CST.
TEST(CFeWImpostos, GrupoPISPorRegimeECST) {
    // In these PISOutr rows, the quantity pair is written when either qBCProd or vAliqProd is
    // nonzero (99 and 75), and vBC with pPIS when both are zero (50).
    const CasoPIS casos[] = {
        {RTRegimeNormal, pis01, 0, 0, true,
         "<PIS><PISAliq><CST>01</CST><vBC>10.00</vBC><pPIS>0.0165</pPIS></PISAliq></PIS>"},
        {RTRegimeNormal, pis02, 0, 0, false,
         "<PIS><PISAliq><CST>02</CST><vBC>10.00</vBC><pPIS>0.0165</pPIS><vPIS>0.17</vPIS></PISAliq></PIS>"},
        {RTRegimeNormal, pis05, 0, 0, true,
         "<PIS><PISAliq><CST>05</CST><vBC>10.00</vBC><pPIS>0.0165</pPIS></PISAliq></PIS>"},
        {RTRegimeNormal, pis03, 2, 0.5, false,
         "<PIS><PISQtde><CST>03</CST><qBCProd>2.0000</qBCProd><vAliqProd>0.5000</vAliqProd><vPIS>0.17</"
         "vPIS></PISQtde></PIS>"},
        {RTRegimeNormal, pis04, 0, 0, false, "<PIS><PISNT><CST>04</CST></PISNT></PIS>"},
        {RTRegimeNormal, pis06, 0, 0, true, "<PIS><PISNT><CST>06</CST></PISNT></PIS>"},
        {RTRegimeNormal, pis09, 0, 0, true, "<PIS><PISNT><CST>09</CST></PISNT></PIS>"},
        {RTRegimeNormal, pis49, 0, 0, false, "<PIS><PISSN><CST>49</CST></PISSN></PIS>"},
        {RTRegimeNormal, pis50, 0, 0, false,
         "<PIS><PISOutr><CST>50</CST><vBC>10.00</vBC><pPIS>0.0165</pPIS><vPIS>0.17</vPIS></PISOutr></PIS>"},
        {RTRegimeNormal, pis99, 1, 0, true,
         "<PIS><PISOutr><CST>99</CST><qBCProd>1.0000</qBCProd><vAliqProd>0.0000</vAliqProd></PISOutr></PIS>"},
        {RTRegimeNormal, pis75, 0, 0.1, false,
         "<PIS><PISOutr><CST>75</CST><qBCProd>0.0000</qBCProd><vAliqProd>0.1000</vAliqProd><vPIS>0.17</"
         "vPIS></PISOutr></PIS>"},
        {RTSimplesNacional, pis01, 0, 0, true, "<PIS><PISSN><CST>01</CST></PISSN></PIS>"},
        {RTSimplesNacional, pis99, 3, 3, false, "<PIS><PISSN><CST>99</CST></PISSN></PIS>"},
    };
    for (const CasoPIS& c : casos) {
        TCFe cfe = VendaSimples();
        cfe.Emit.cRegTrib = c.regime;
        TPIS& pis = cfe.Det[0].Imposto.PIS;
        pis.CST = c.cst;
        pis.vBC = M(10);
        pis.pPIS = M(0.0165);
        // vPIS is written with two decimals, so 0.165 appears as 0.17, while pPIS keeps four
        // decimals, 0.0165.
        pis.vPIS = M(0.165);
        // Quantities are written with four decimals: 2 becomes 2.0000, and unused zeros still
        // appear as 0.0000 in the quantity forms.
        pis.qBCProd = M(c.qBCProd);
        pis.vAliqProd = M(c.vAliqProd);
        EXPECT_EQ(Trecho(cfe.GerarXML(c.app), "PIS"), c.esperado) << "CST " << c.cst << " app " << c.app;
    }
}

// COFINS follows the same CST-to-group rules as PIS, but with COFINS tag names: COFINSAliq,
// COFINSQtde, COFINSNT, COFINSSN, COFINSOutr, pCOFINS and vCOFINS.
TEST(CFeWImpostos, GrupoCOFINSUsaOsNomesDaCOFINS) {
    TCFe cfe = VendaSimples();
    TCOFINS& cofins = cfe.Det[0].Imposto.COFINS;
    cofins.vCOFINS = M(0.76);
    cofins.vBC = M(10);
    // One sale is reused and only the CST changes. pCOFINS 0.076 from VendaSimples appears as
    // 0.0760, and the quantity pair that is never set appears as zeros under cof03.
    const std::pair<TCstCofins, const char*> casos[] = {
        {cof01,
         "<COFINS><COFINSAliq><CST>01</CST><vBC>10.00</vBC><pCOFINS>0.0760</pCOFINS><vCOFINS>0.76</vCOFINS></"
         "COFINSAliq></COFINS>"},
        {cof03,
         "<COFINS><COFINSQtde><CST>03</CST><qBCProd>0.0000</qBCProd><vAliqProd>0.0000</"
         "vAliqProd><vCOFINS>0.76</vCOFINS></COFINSQtde></COFINS>"},
        {cof08, "<COFINS><COFINSNT><CST>08</CST></COFINSNT></COFINS>"},
        {cof49, "<COFINS><COFINSSN><CST>49</CST></COFINSSN></COFINS>"},
        {cof60,
         "<COFINS><COFINSOutr><CST>60</CST><vBC>10.00</vBC><pCOFINS>0.0760</pCOFINS><vCOFINS>0.76</vCOFINS></"
         "COFINSOutr></COFINS>"},
    };
    for (const auto& [cst, esperado] : casos) {
        cofins.CST = cst;
        EXPECT_EQ(Trecho(cfe.GerarXML(false), "COFINS"), esperado);
    }
    // The CST is still cof60 from the last row. Under Simples Nacional that same CST writes
    // COFINSSN with only the CST.
    cfe.Emit.cRegTrib = RTSimplesNacional;
    EXPECT_EQ(Trecho(cfe.GerarXML(true), "COFINS"), "<COFINS><COFINSSN><CST>60</CST></COFINSSN></COFINS>");
}

// The substitution groups PISST and COFINSST are written only when one of their values is set.
// Their forms differ in which value they treat as required.
TEST(CFeWImpostos, SubstituicaoSoComAlgumValor) {
    TCFe cfe = VendaSimples();
    TImposto& imp = cfe.Det[0].Imposto;
    std::string xml = cfe.GerarXML(false);
    EXPECT_EQ(Trecho(xml, "PISST"), "");
    EXPECT_EQ(Trecho(xml, "COFINSST"), "");

    // vPIS is never set, but PISST still writes vPIS as 0.00, while COFINSST leaves its zero
    // vCOFINS out.
    imp.PISST.vBC = M(10);
    imp.PISST.pPIS = M(0.0165);
    imp.COFINSST.vBC = M(10);
    imp.COFINSST.pCOFINS = M(0.076);
    xml = cfe.GerarXML(false);
    EXPECT_EQ(Trecho(xml, "PISST"), "<PISST><vBC>10.00</vBC><pPIS>0.0165</pPIS><vPIS>0.00</vPIS></PISST>");
    // COFINSST writes its value as optional: zero leaves it out.
    EXPECT_EQ(Trecho(xml, "COFINSST"), "<COFINSST><vBC>10.00</vBC><pCOFINS>0.0760</pCOFINS></COFINSST>");
    // Order inside imposto: PIS, PISST, COFINS, COFINSST.
    EXPECT_LT(xml.find("</PIS>"), xml.find("<PISST>"));
    EXPECT_LT(xml.find("</PISST>"), xml.find("<COFINS>"));
    EXPECT_LT(xml.find("</COFINS>"), xml.find("<COFINSST>"));

    // Both groups are reset to their defaults so the vBC and rate from before do not remain, which
    // switches PISST to its quantity form.
    imp.PISST = TPISST{};
    imp.PISST.qBCProd = M(2);
    imp.PISST.vAliqProd = M(0.3);
    imp.PISST.vPIS = M(0.6);
    imp.COFINSST = TCOFINSST{};
    imp.COFINSST.vCOFINS = M(0.5);
    xml = cfe.GerarXML(false);
    EXPECT_EQ(Trecho(xml, "PISST"),
              "<PISST><qBCProd>2.0000</qBCProd><vAliqProd>0.3000</vAliqProd><vPIS>0.60</vPIS></PISST>");
    // With only vCOFINS set, COFINSST writes that value alone, without the base-and-rate pair or
    // the quantity pair.
    EXPECT_EQ(Trecho(xml, "COFINSST"), "<COFINSST><vCOFINS>0.50</vCOFINS></COFINSST>");
    // The app form keeps the quantity pair of PISST and drops vPIS.
    EXPECT_EQ(Trecho(cfe.GerarXML(true), "PISST"),
              "<PISST><qBCProd>2.0000</qBCProd><vAliqProd>0.3000</vAliqProd></PISST>");
}

// A nonzero cNatOp makes the item a service: the ICMS group is no longer written, and ISSQN
// appears only once it has values.
TEST(CFeWImpostos, ServicoTrocaICMSPorISSQN) {
    TCFe cfe = VendaSimples();
    TISSQN& iss = cfe.Det[0].Imposto.ISSQN;
    iss.cNatOp = 1;
    std::string xml = cfe.GerarXML(false);
    EXPECT_EQ(Trecho(xml, "ICMS"), "");
    EXPECT_EQ(Trecho(xml, "ISSQN"), "");  // no value: neither group

    iss.vBC = M(100);
    iss.vAliq = M(5);
    iss.vISSQN = M(5);
    // cNatOp 1 is written as the two digits 01, iiSim as 1, and vDeducISSQN as 0.00 even though it
    // was never set.
    iss.cMunFG = 3550308;
    iss.cListServ = "01.01";
    iss.indIncFisc = iiSim;
    xml = cfe.GerarXML(false);
    EXPECT_EQ(Trecho(xml, "ICMS"), "");
    EXPECT_EQ(
        Trecho(xml, "ISSQN"),
        "<ISSQN><vDeducISSQN>0.00</vDeducISSQN><vBC>100.00</vBC><vAliq>5.00</vAliq><vISSQN>5.00</vISSQN>"
        "<cMunFG>3550308</cMunFG><cListServ>01.01</cListServ><cNatOp>01</cNatOp><indIncFisc>1</indIncFisc></"
        "ISSQN>");
    // The app form drops vBC and vISSQN and keeps vAliq.
    EXPECT_EQ(Trecho(cfe.GerarXML(true), "ISSQN"),
              "<ISSQN><vDeducISSQN>0.00</vDeducISSQN><vAliq>5.00</vAliq><cMunFG>3550308</cMunFG>"
              "<cListServ>01.01</cListServ><cNatOp>01</cNatOp><indIncFisc>1</indIncFisc></ISSQN>");

    // Setting cNatOp back to zero brings ICMS back, even though the ISSQN values are still set.
    iss.cNatOp = 0;
    EXPECT_NE(Trecho(cfe.GerarXML(false), "ICMS"), "");
}

// vItem12741 is left out while it is zero. Once set, it is the first child of imposto, before
// ICMS.
TEST(CFeWImpostos, CargaTributariaDoItemSoQuandoNaoZero) {
    TCFe cfe = VendaSimples();
    EXPECT_EQ(cfe.GerarXML(true).find("vItem12741"), std::string::npos);
    cfe.Det[0].Imposto.vItem12741 = M(0.31);
    EXPECT_NE(cfe.GerarXML(true).find("<imposto><vItem12741>0.31</vItem12741><ICMS>"), std::string::npos);
}

}  // namespace
}  // namespace cfe
