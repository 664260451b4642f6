// Whole documents, byte for byte: the application-tags form that goes to the
// device, and the full form indented with its signature.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "sat/cfe/CFeErro.h"
#include "sat/cfe/CFeW.h"
#include "tests/sat/cfe/CFeWriterFixture.h"

namespace cfe {
namespace {
using teste::M;
using teste::VendaSimples;

// Appends CRLF after every line, the last one included, so the expected text ends with a line
// break just as the indented writer's output does.
std::string Junta(std::initializer_list<std::string_view> linhas) {
    std::string texto;
    for (auto linha : linhas) (texto += linha) += "\r\n";
    return texto;
}

// With true the output has no whitespace between tags and, unlike the full form, no vProd, vItem,
// tax amounts, ICMSTot, vCFe, vTroco or signature.
TEST(CFeWDocumento, FormaDaAplicacaoSemIdentacao) {
    TCFe cfe = VendaSimples();
    EXPECT_EQ(
        cfe.GerarXML(true),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe><infCFe versaoDadosEnt=\"0.07\">"
        "<ide><CNPJ>16716114000172</CNPJ><signAC>SGR-SAT</signAC><numeroCaixa>001</numeroCaixa></ide>"
        "<emit><CNPJ>61099008000141</CNPJ><IE>111111111111</IE><indRatISSQN>N</indRatISSQN></emit>"
        "<dest></dest>"
        "<det nItem=\"1\"><prod><cProd>0020004</cProd><xProd>Arroz</xProd><NCM>10063021</NCM>"
        "<CFOP>5102</CFOP><uCom>kg</uCom><qCom>1.0000</qCom><vUnCom>1.00</vUnCom><indRegra>A</indRegra></"
        "prod>"
        "<imposto><ICMS><ICMS00><Orig>0</Orig><CST>00</CST><pICMS>18.00</pICMS></ICMS00></ICMS>"
        "<PIS><PISAliq><CST>01</CST><vBC>1.00</vBC><pPIS>0.0165</pPIS></PISAliq></PIS>"
        "<COFINS><COFINSAliq><CST>01</CST><vBC>1.00</vBC><pCOFINS>0.0760</pCOFINS></COFINSAliq></COFINS>"
        "</imposto></det>"
        "<total><vCFeLei12741>0.00</vCFeLei12741></total>"
        "<pgto><MP><cMP>01</cMP><vMP>1.00</vMP></MP></pgto>"
        "</infCFe></CFe>");
    // After generation XMLOriginal holds the same text that GerarXML returned.
    EXPECT_EQ(cfe.XMLOriginal, cfe.GerarXML(true));
}

// Fills every field that the full form writes: identification, emitter address, computed item and
// tax values, totals, additional information and the three signature values. Indentation is
// switched on, so GerarXML(false) gives the multiline form.
TCFe CupomAutorizado() {
    TCFe cfe = VendaSimples();
    cfe.infCFe.versao = 0.07;
    cfe.infCFe.versaoSB = 10203;
    cfe.infCFe.ID = "35160961099008000141599000026310000100500297";
    cfe.ide.cUF = 35;
    cfe.ide.cNF = 50029;
    cfe.ide.modelo = 59;
    cfe.ide.nserieSAT = 900002631;
    cfe.ide.nCFe = 10;
    cfe.ide.SetDataHoraEmissao(rtl::EncodeDateTime(2016, 9, 22, 14, 30, 15));
    cfe.ide.cDV = 7;
    cfe.ide.assinaturaQRCODE = "QRSIG";
    cfe.Emit.xNome = "Loja Exemplo Ltda";
    cfe.Emit.EnderEmit.xLgr = "Rua A";
    cfe.Emit.EnderEmit.nro = "5";
    cfe.Emit.EnderEmit.xMun = "Sao Paulo";
    cfe.Emit.EnderEmit.CEP = 1310100;
    TProd& prod = cfe.Det[0].Prod;
    prod.vProd = M(1);
    prod.vItem = M(1);
    cfe.Det[0].Imposto.ICMS.vICMS = M(0.18);
    // These are stored with four decimals but written with two: 0.0165 appears as 0.02 and 0.076
    // as 0.08 in the expected text.
    cfe.Det[0].Imposto.PIS.vPIS = M(0.0165);
    cfe.Det[0].Imposto.COFINS.vCOFINS = M(0.076);
    cfe.Total.vCFe = M(1);
    cfe.Total.ICMSTot.vICMS = M(0.18);
    cfe.Total.ICMSTot.vProd = M(1);
    cfe.InfAdic.infCpl = "OPERADOR: Ana - Caixa: 001";
    cfe.signature.DigestValue = "DIG=";
    cfe.signature.SignatureValue = "SIG=";
    cfe.signature.X509Certificate = "CERT";
    cfe.IdentarXML = true;
    return cfe;
}

// This fixture never sets TamanhoIdentacao, and each level is indented by three spaces. Every
// element, empty ones too, gets its own opening and closing line. Numbers are zero-padded to their
// field width: versaoSB 10203 becomes 010203, cNF 50029 becomes 050029, nCFe 10 becomes 000010,
// nro 5 becomes 005 and CEP 1310100 becomes 01310100. The emission moment is split into dEmi as
// yyyymmdd and hEmi as hhmmss.
TEST(CFeWDocumento, FormaCompletaIdentadaComAssinatura) {
    TCFe cfe = CupomAutorizado();
    // The same URI is used twice: by CanonicalizationMethod and by the second Transform.
    const std::string c14n = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
    const std::string esperado = Junta({
        R"(<?xml version="1.0" encoding="UTF-8"?>)",
        "<CFe>",
        R"(   <infCFe versao="0.07" versaoDadosEnt="0.07" versaoSB="010203" Id="35160961099008000141599000026310000100500297">)",
        "      <ide>",
        "         <cUF>35</cUF>",
        "         <cNF>050029</cNF>",
        "         <mod>59</mod>",
        "         <nserieSAT>900002631</nserieSAT>",
        "         <nCFe>000010</nCFe>",
        "         <dEmi>20160922</dEmi>",
        "         <hEmi>143015</hEmi>",
        "         <cDV>7</cDV>",
        "         <tpAmb>2</tpAmb>",
        "         <CNPJ>16716114000172</CNPJ>",
        "         <signAC>SGR-SAT</signAC>",
        "         <assinaturaQRCODE>QRSIG</assinaturaQRCODE>",
        "         <numeroCaixa>001</numeroCaixa>",
        "      </ide>",
        "      <emit>",
        "         <CNPJ>61099008000141</CNPJ>",
        "         <xNome>Loja Exemplo Ltda</xNome>",
        "         <enderEmit>",
        "            <xLgr>Rua A</xLgr>",
        "            <nro>005</nro>",
        "            <xMun>Sao Paulo</xMun>",
        "            <CEP>01310100</CEP>",
        "         </enderEmit>",
        "         <IE>111111111111</IE>",
        "         <cRegTrib>3</cRegTrib>",
        "         <indRatISSQN>N</indRatISSQN>",
        "      </emit>",
        "      <dest>",
        "      </dest>",
        R"(      <det nItem="1">)",
        "         <prod>",
        "            <cProd>0020004</cProd>",
        "            <xProd>Arroz</xProd>",
        "            <NCM>10063021</NCM>",
        "            <CFOP>5102</CFOP>",
        "            <uCom>kg</uCom>",
        "            <qCom>1.0000</qCom>",
        "            <vUnCom>1.00</vUnCom>",
        "            <vProd>1.00</vProd>",
        "            <indRegra>A</indRegra>",
        "            <vItem>1.00</vItem>",
        "         </prod>",
        "         <imposto>",
        "            <ICMS>",
        "               <ICMS00>",
        "                  <Orig>0</Orig>",
        "                  <CST>00</CST>",
        "                  <pICMS>18.00</pICMS>",
        "                  <vICMS>0.18</vICMS>",
        "               </ICMS00>",
        "            </ICMS>",
        "            <PIS>",
        "               <PISAliq>",
        "                  <CST>01</CST>",
        "                  <vBC>1.00</vBC>",
        "                  <pPIS>0.0165</pPIS>",
        "                  <vPIS>0.02</vPIS>",
        "               </PISAliq>",
        "            </PIS>",
        "            <COFINS>",
        "               <COFINSAliq>",
        "                  <CST>01</CST>",
        "                  <vBC>1.00</vBC>",
        "                  <pCOFINS>0.0760</pCOFINS>",
        "                  <vCOFINS>0.08</vCOFINS>",
        "               </COFINSAliq>",
        "            </COFINS>",
        "         </imposto>",
        "      </det>",
        "      <total>",
        "         <ICMSTot>",
        "            <vICMS>0.18</vICMS>",
        "            <vProd>1.00</vProd>",
        "            <vDesc>0.00</vDesc>",
        "            <vPIS>0.00</vPIS>",
        "            <vCOFINS>0.00</vCOFINS>",
        "            <vPISST>0.00</vPISST>",
        "            <vCOFINSST>0.00</vCOFINSST>",
        "            <vOutro>0.00</vOutro>",
        "         </ICMSTot>",
        "         <vCFe>1.00</vCFe>",
        "         <vCFeLei12741>0.00</vCFeLei12741>",
        "      </total>",
        "      <pgto>",
        "         <MP>",
        "            <cMP>01</cMP>",
        "            <vMP>1.00</vMP>",
        "         </MP>",
        "         <vTroco>0.00</vTroco>",
        "      </pgto>",
        "      <infAdic>",
        "         <infCpl>OPERADOR: Ana - Caixa: 001</infCpl>",
        "      </infAdic>",
        "   </infCFe>",
        R"(   <Signature xmlns="http://www.w3.org/2000/09/xmldsig#">)",
        "      <SignedInfo>",
        "         <CanonicalizationMethod Algorithm=\"" + c14n + "\">",
        "         </CanonicalizationMethod>",
        R"(         <SignatureMethod Algorithm="http://www.w3.org/2000/09/xmldsig#rsa-sha1">)",
        "         </SignatureMethod>",
        R"(         <Reference URI="#NFe35160961099008000141599000026310000100500297">)",
        "            <Transforms>",
        R"(               <Transform Algorithm="http://www.w3.org/2000/09/xmldsig#enveloped-signature">)",
        "               </Transform>",
        "               <Transform Algorithm=\"" + c14n + "\">",
        "               </Transform>",
        "            </Transforms>",
        R"(            <DigestMethod Algorithm="http://www.w3.org/2000/09/xmldsig#sha1">)",
        "            </DigestMethod>",
        "            <DigestValue>DIG=</DigestValue>",
        "         </Reference>",
        "      </SignedInfo>",
        "      <SignatureValue>SIG=</SignatureValue>",
        "      <KeyInfo>",
        "         <X509Data>",
        "            <X509Certificate>CERT</X509Certificate>",
        "         </X509Data>",
        "      </KeyInfo>",
        "   </Signature>",
        "</CFe>",
    });
    EXPECT_EQ(cfe.GerarXML(false), esperado);
}

// If only the certificate is missing, the whole Signature group is left out, even though the
// digest and signature values are still set.
TEST(CFeWDocumento, AssinaturaSoComOsTresValores) {
    TCFe cfe = CupomAutorizado();
    // Indentation is off, so the document ends directly in the closing tags with no trailing line
    // break to get in the way of ends_with.
    cfe.IdentarXML = false;
    cfe.signature.X509Certificate.clear();
    std::string xml = cfe.GerarXML(false);
    EXPECT_EQ(xml.find("Signature"), std::string::npos);
    EXPECT_TRUE(xml.ends_with("</infCFe></CFe>"));
}

// Indentation is TamanhoIdentacao spaces per nesting level. prod sits at level 3, so size 3 gives
// nine spaces and size 1 gives three, with cProd one level deeper at four.
TEST(CFeWDocumento, IndentacaoSegueOTamanho) {
    TCFe cfe = VendaSimples();
    cfe.IdentarXML = true;
    cfe.TamanhoIdentacao = 3;
    EXPECT_NE(cfe.GerarXML(true).find("\r\n         <prod>\r\n"), std::string::npos);  // level 3
    cfe.TamanhoIdentacao = 1;
    EXPECT_NE(cfe.GerarXML(true).find("\r\n   <prod>\r\n    <cProd>"), std::string::npos);
}

// AsXMLString returns XMLOriginal whenever it is non-empty. When it is empty, it generates the
// full form through TCFeW::GerarXml(false) and stores the result in XMLOriginal, so later calls
// return the stored text.
TEST(CFeWDocumento, AsXMLStringPrefereOTextoGuardado) {
    TCFe cfe = VendaSimples();
    cfe.XMLOriginal = "<CFe>lido</CFe>";
    EXPECT_EQ(cfe.AsXMLString(), "<CFe>lido</CFe>");
    cfe.XMLOriginal.clear();
    EXPECT_EQ(cfe.AsXMLString(), TCFeW(cfe).GerarXml(false));
    EXPECT_EQ(cfe.XMLOriginal, cfe.AsXMLString());
}

// SaveToFile replaces an existing file completely and writes exactly the GerarXML(false) text. It
// records the path in NomeArquivo and reports a path it cannot write with ECFeErro.
TEST(CFeWDocumento, SaveToFileGravaOsBytesSemQuebraFinal) {
    auto pasta = std::filesystem::path(testing::TempDir()) / "cfe_writer_save";
    std::filesystem::create_directories(pasta);
    TCFe cfe = CupomAutorizado();
    // The name is the digits of infCFe.ID followed by -cfe.xml.
    auto arquivo = pasta / TCFeW(cfe).ObterNomeArquivo();
    EXPECT_EQ(arquivo.filename(), "35160961099008000141599000026310000100500297-cfe.xml");
    {
        // The old content is longer than the new document, so any leftover tail from a write that
        // did not truncate would make the byte comparison fail.
        std::ofstream(arquivo)
            << "conteudo antigo bem mais longo do que o novo, a ser substituido por inteiro";
    }
    cfe.IdentarXML = false;
    cfe.SaveToFile(arquivo);
    {
        // Closed before the folder goes: Windows removes no file that is still open.
        std::ifstream entrada(arquivo, std::ios::binary);
        // The file is read in binary mode, so line endings come back unchanged and the comparison
        // is byte for byte.
        std::string gravado((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
        EXPECT_EQ(gravado, cfe.GerarXML(false));
    }
    EXPECT_EQ(cfe.NomeArquivo, arquivo.string());

    // The parent folder does not exist, so the write cannot open the file and ECFeErro is thrown.
    EXPECT_THROW(cfe.SaveToFile(pasta / "nao" / "existe.xml"), ECFeErro);
    std::filesystem::remove_all(pasta);
}

// Non-digit characters are dropped from the ID: 'CFe3516 0961' keeps only 35160961.
TEST(CFeWDocumento, NomeDoArquivoUsaSoOsDigitosDaChave) {
    TCFe cfe;
    cfe.infCFe.ID = "CFe3516 0961";
    EXPECT_EQ(TCFeW(cfe).ObterNomeArquivo(), "35160961-cfe.xml");
}

}  // namespace
}  // namespace cfe
