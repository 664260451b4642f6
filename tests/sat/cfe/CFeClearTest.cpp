/*
 * Tests how a TCFe is reset and built. ClearSessao empties what belongs to one sale but keeps the
 * fixed identification of issuer and device. Clear resets everything except the formatting options
 * to the layout defaults. Other tests check that TIde's date and time setters each change one half
 * of a single stored value, and that New on the item and payment lists gives entries with layout
 * defaults. DocumentoPreenchido sets a non-default value in every area so each reset is visible.
 */
#include <gtest/gtest.h>

#include "sat/cfe/CFe.h"

namespace cfe {
namespace {

// The enum fields are set away from their defaults (production, RegimeNormal, irNao against the
// homologation, SimplesNacional and irSim that Clear restores), so a field that was reset shows.
TCFe DocumentoPreenchido() {
    TCFe cfe;
    cfe.infCFe.versao = 0.07;
    cfe.infCFe.versaoDadosEnt = 0.07;
    cfe.infCFe.versaoSB = 10203;
    cfe.infCFe.ID = "35150811111111111111591234567890001384836260";
    cfe.ide.cUF = 35;
    cfe.ide.cNF = 483626;
    cfe.ide.modelo = 59;
    cfe.ide.nserieSAT = 123456789;
    cfe.ide.nCFe = 138;
    cfe.ide.SetDataHoraEmissao(rtl::EncodeDateTime(2015, 8, 20, 10, 11, 12));
    cfe.ide.cDV = 0;
    cfe.ide.tpAmb = taProducao;
    cfe.ide.CNPJ = "16716114000172";
    cfe.ide.signAC = "SGR-SAT";
    cfe.ide.assinaturaQRCODE = "QR";
    cfe.ide.numeroCaixa = 1;
    cfe.Emit.CNPJ = "11111111111111";
    cfe.Emit.IE = "111111111111";
    cfe.Emit.cRegTrib = RTRegimeNormal;
    cfe.Emit.cRegTribISSQN = RTISSMEI;
    cfe.Emit.indRatISSQN = irNao;
    cfe.Dest.CNPJCPF = "12345678909";
    cfe.Entrega.xLgr = "Rua";
    cfe.Det.New().Prod.xProd = "X";
    // With the four decimal places the Currency scale implies, 10000 is 1.00 and 5000 is 0.50.
    cfe.Total.vCFe = rtl::Currency::FromScaled(10000);
    cfe.Pagto.New().vMP = rtl::Currency::FromScaled(10000);
    cfe.Pagto.vTroco = rtl::Currency::FromScaled(5000);
    cfe.InfAdic.infCpl = "obs";
    cfe.InfAdic.obsFisco.New().xCampo = "c";
    cfe.signature.DigestValue = "d";
    cfe.XMLOriginal = "<CFe/>";
    cfe.NomeArquivo = "a.xml";
    return cfe;
}

TEST(TCFeClear, ClearSessaoKeepsIssuerAndFixedIdentification) {
    TCFe cfe = DocumentoPreenchido();
    cfe.ClearSessao();

    EXPECT_EQ(cfe.infCFe.ID, "35150811111111111111591234567890001384836260");
    EXPECT_EQ(cfe.ide.cUF, 35);
    EXPECT_EQ(cfe.ide.modelo, 59);
    EXPECT_EQ(cfe.ide.nserieSAT, 123456789);
    EXPECT_EQ(cfe.ide.tpAmb, taProducao);
    EXPECT_EQ(cfe.ide.CNPJ, "16716114000172");
    EXPECT_EQ(cfe.ide.signAC, "SGR-SAT");
    EXPECT_EQ(cfe.ide.numeroCaixa, 1);
    // cRegTribISSQN is expected to survive ClearSessao along with the identification fields above.
    EXPECT_EQ(cfe.Emit.cRegTribISSQN, RTISSMEI);

    // Per-sale numbers, the emission date-time and the QR signature are reset, and so are all
    // groups after the issuer, plus XMLOriginal and NomeArquivo.
    EXPECT_EQ(cfe.ide.cNF, 0);
    EXPECT_EQ(cfe.ide.nCFe, 0);
    EXPECT_EQ(cfe.ide.DataHoraEmissao(), 0);
    EXPECT_EQ(cfe.ide.assinaturaQRCODE, "");
    EXPECT_EQ(cfe.Dest, TDest{});
    EXPECT_EQ(cfe.Entrega, TEntrega{});
    EXPECT_TRUE(cfe.Det.empty());
    EXPECT_EQ(cfe.Total, TTotal{});
    EXPECT_TRUE(cfe.Pagto.empty());
    // vTroco belongs to the payment list itself, so it is checked apart from the list being empty.
    EXPECT_TRUE(cfe.Pagto.vTroco.IsZero());
    EXPECT_EQ(cfe.InfAdic, TInfAdic{});
    EXPECT_EQ(cfe.signature, TSignature{});
    EXPECT_EQ(cfe.XMLOriginal, "");
    EXPECT_EQ(cfe.NomeArquivo, "");
}

TEST(TCFeClear, ClearEmptiesEverythingButTheOptions) {
    TCFe cfe = DocumentoPreenchido();
    cfe.IdentarXML = true;
    cfe.TamanhoIdentacao = 2;
    cfe.Clear();
    TCFe vazio;
    vazio.IdentarXML = true;
    vazio.TamanhoIdentacao = 2;
    // Equality with a default TCFe that has the same two options proves that only IdentarXML and
    // TamanhoIdentacao survive Clear.
    EXPECT_EQ(cfe, vazio);
    EXPECT_EQ(cfe.ide.tpAmb, taHomologacao);
    EXPECT_EQ(cfe.Emit.cRegTrib, RTSimplesNacional);
    EXPECT_EQ(cfe.Emit.indRatISSQN, irSim);
}

// SetdEmi keeps only the date of its argument: the 08:00 is replaced once SethEmi sets 14:30:15. A
// later SetdEmi changes the day but keeps the stored time.
TEST(TCFeClear, DateAndTimeAreTwoHalvesOfOneValue) {
    TIde ide;
    ide.SetdEmi(rtl::EncodeDateTime(2016, 9, 22, 8, 0, 0));
    ide.SethEmi(rtl::EncodeTime(14, 30, 15));
    EXPECT_DOUBLE_EQ(ide.DataHoraEmissao(), rtl::EncodeDateTime(2016, 9, 22, 14, 30, 15));
    ide.SetdEmi(rtl::EncodeDate(2017, 1, 2));
    EXPECT_DOUBLE_EQ(ide.DataHoraEmissao(), rtl::EncodeDateTime(2017, 1, 2, 14, 30, 15));
    EXPECT_DOUBLE_EQ(ide.dEmi(), rtl::EncodeDate(2017, 1, 2));
    // The time half comes back as a double that may differ in its last bits, so it is compared
    // within 1e-9.
    EXPECT_NEAR(ide.hEmi(), rtl::EncodeTime(14, 30, 15), 1e-9);
}

// New returns a reference to the new entry, and det is used again after a second New, so growing
// the list must not move earlier entries.
TEST(TCFeClear, NewItemsAndPaymentsStartFromTheLayoutDefaults) {
    TCFe cfe;
    TDet& det = cfe.Det.New();
    det.nItem = 1;
    cfe.Det.New();  // references stay valid while the list grows
    EXPECT_EQ(det.nItem, 1);
    EXPECT_EQ(det.Prod.indRegra, irArredondamento);
    EXPECT_EQ(det.Imposto.ICMS.orig, oeNacional);
    EXPECT_EQ(det.Imposto.ISSQN.indIncFisc, iiNao);
    EXPECT_EQ(cfe.Pagto.New().cMP, mpDinheiro);
}

}  // namespace
}  // namespace cfe
