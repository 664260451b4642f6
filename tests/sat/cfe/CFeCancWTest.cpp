/*
 * Tests the cancellation writer through TCFeCanc::GerarXML and TCFeCancW. GerarXML(true) writes
 * the application form: chCanc, the application's ide fields, and empty emit, dest and total
 * groups. GerarXML(false) writes the full form with ids, dates, issuer, totals, observations and
 * the signature. Other tests cover how dest depends on versao, zero-padding of empty required
 * fields, the file name taken from the Id, and Clear keeping the formatting option. Cancelamento
 * builds the sample shared by the tests.
 */
#include <gtest/gtest.h>

#include "sat/cfe/CFeCanc.h"
#include "sat/cfe/CFeCancW.h"

namespace cfe {
namespace {

// Fills only what an application supplies; the buyer's document is given with punctuation so the
// writer's digits-only output can be seen.
TCFeCanc Cancelamento() {
    TCFeCanc canc;
    canc.infCFe.versao = 0.07;
    canc.infCFe.chCanc = "CFe35160961099008000141599000026310000100500297";
    // This is infCFe's own emission time; the full form writes it right after the opening tag as
    // dEmi 20160922 and hEmi 143015.
    canc.infCFe.SetDataHoraEmissao(rtl::EncodeDateTime(2016, 9, 22, 14, 30, 15));
    canc.ide.CNPJ = "16716114000172";
    canc.ide.signAC = "SGR-SAT";
    canc.ide.numeroCaixa = 1;
    canc.Dest.CNPJCPF = "123.456.789-09";
    return canc;
}

TEST(CFeCancW, FormaDaAplicacao) {
    TCFeCanc canc = Cancelamento();
    const std::string corpo =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFeCanc>"
        "<infCFe chCanc=\"CFe35160961099008000141599000026310000100500297\">"
        "<ide><CNPJ>16716114000172</CNPJ><signAC>SGR-SAT</signAC><numeroCaixa>001</numeroCaixa></ide>"
        "<emit></emit><dest>%s</dest><total></total></infCFe></CFeCanc>";
    // Puts the dest contents in place of the %s marker, so one template serves both versions.
    auto com = [&](const std::string& dest) {
        std::string texto = corpo;
        return texto.replace(texto.find("%s"), 2, dest);
    };
    EXPECT_EQ(canc.GerarXML(true), com(""));
    // GerarXML also stores the text it produced in XMLOriginal.
    EXPECT_EQ(canc.XMLOriginal, com(""));
    canc.infCFe.versao = 0.06;  // older layouts name the buyer in the request
    // With versao 0.06 the CPF is written as digits only: 123.456.789-09 becomes 12345678909. With
    // 0.07, dest stays empty.
    EXPECT_EQ(canc.GerarXML(true), com("<CPF>12345678909</CPF>"));
}

TEST(CFeCancW, FormaCompletaComObservacoesEAssinatura) {
    TCFeCanc canc = Cancelamento();
    canc.infCFe.ID = "35160961099008000141599000026320000110123456";
    canc.ide.cUF = 35;
    canc.ide.cNF = 12345;
    canc.ide.modelo = 59;
    canc.ide.nserieSAT = 900002631;
    canc.ide.nCFe = 11;
    canc.ide.SetDataHoraEmissao(rtl::EncodeDateTime(2016, 9, 22, 14, 35, 0));
    canc.ide.cDV = 6;
    canc.ide.assinaturaQRCODE = "QR";
    canc.Emit.CNPJ = "61099008000141";
    canc.Emit.xNome = "Loja";
    canc.Emit.EnderEmit.nro = "7";
    canc.Emit.IE = "111111111111";
    canc.Total.vCFe = rtl::Currency::FromDouble(10);
    TObsFisco& obs = canc.InfAdic.obsFisco.New();
    obs.xCampo = "campo";
    obs.xTexto = "texto";
    canc.Signature.DigestValue = "D";
    canc.Signature.SignatureValue = "S";
    canc.Signature.X509Certificate = "C";

    // Only the part before the Signature element is compared as a whole; the signature is checked
    // afterwards by its Reference and its closing tags.
    const std::string xml = canc.GerarXML(false);
    // Each number is padded to the width the layout gives it: cNF 12345 becomes 012345, nCFe 11
    // becomes 000011, numeroCaixa 1 becomes 001 and nro 7 becomes 007. vCFe 10 is written as
    // 10.00. The double space between infCFe attributes is part of the expected text.
    EXPECT_EQ(
        xml.substr(0, xml.find("<Signature")),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFeCanc>"
        "<infCFe versao=\"0.07\"  Id=\"35160961099008000141599000026320000110123456\"  "
        "chCanc=\"CFe35160961099008000141599000026310000100500297\">"
        "<dEmi>20160922</dEmi><hEmi>143015</hEmi>"
        "<ide><cUF>35</cUF><cNF>012345</cNF><mod>59</mod><nserieSAT>900002631</nserieSAT><nCFe>000011</nCFe>"
        "<dEmi>20160922</dEmi><hEmi>143500</hEmi><cDV>6</cDV><CNPJ>16716114000172</CNPJ><signAC>SGR-SAT</"
        "signAC>"
        "<assinaturaQRCODE>QR</assinaturaQRCODE><numeroCaixa>001</numeroCaixa></ide>"
        "<emit><CNPJ>61099008000141</CNPJ><xNome>Loja</xNome><enderEmit><nro>007</nro></enderEmit>"
        "<IE>111111111111</IE></emit>"
        "<dest><CPF>12345678909</CPF></dest><total><vCFe>10.00</vCFe></total>"
        "<infAdic><obsFisco xCampo=\"campo\"><xTexto>texto</xTexto></obsFisco></infAdic></infCFe>");
    // The Reference URI is "#NFe" followed by the infCFe.ID set above.
    EXPECT_NE(xml.find("<Reference URI=\"#NFe35160961099008000141599000026320000110123456\">"),
              std::string::npos);
    EXPECT_TRUE(
        xml.ends_with("<X509Certificate>C</X509Certificate></X509Data></KeyInfo></Signature></CFeCanc>"));

    // The application-tags form keeps infAdic but not its entries.
    EXPECT_NE(canc.GerarXML(true).find("<total></total><infAdic></infAdic></infCFe>"), std::string::npos);
}

// Even an empty TCFeCanc writes every required ide field in full form. Each is zero-filled to its
// width: cUF 2, cNF 6, mod 2, nserieSAT 9, nCFe 6, CNPJ 14, numeroCaixa 3. The empty dEmi and
// signAC are written as self-closed tags.
TEST(CFeCancW, ObrigatoriosDaIdentificacaoVaziosNaFormaCompleta) {
    TCFeCanc canc;
    EXPECT_NE(canc.GerarXML(false).find(
                  "<ide><cUF>00</cUF><cNF>000000</cNF><mod>00</mod><nserieSAT>000000000</nserieSAT>"
                  "<nCFe>000000</nCFe><dEmi/><cDV>0</cDV><CNPJ>00000000000000</CNPJ><signAC/>"
                  "<numeroCaixa>000</numeroCaixa></ide>"),
              std::string::npos);
}

TEST(CFeCancW, NomeDoArquivo) {
    TCFeCanc canc;
    canc.infCFe.ID = "CFe3516";
    // The name drops the CFe prefix of the ID and appends -can-cfe.xml, so CFe3516 gives
    // 3516-can-cfe.xml.
    EXPECT_EQ(TCFeCancW(canc).ObterNomeArquivo(), "3516-can-cfe.xml");
}

// After GerarXML has filled XMLOriginal, Clear must give back a default document except for
// IdentarXML. Comparing with a default object whose IdentarXML is also true checks both at once.
TEST(CFeCancW, ClearMantemAsOpcoes) {
    TCFeCanc canc = Cancelamento();
    canc.IdentarXML = true;
    canc.GerarXML(true);
    canc.Clear();
    TCFeCanc vazio;
    vazio.IdentarXML = true;
    EXPECT_EQ(canc, vazio);
}

}  // namespace
}  // namespace cfe
