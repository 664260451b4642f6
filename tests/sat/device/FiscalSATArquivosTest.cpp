/*
 * Checks where TFiscalSAT places the XML and log files it writes and what names it gives them.
 * Tests cover the default folders and how the folder setters trim them, and the CNPJ and month
 * subfolder rule with its OnCalcPath override. They also cover file names built from a prefix and
 * the access key, and what the sale, cancel and log-extraction calls write. The fixture runs the
 * binding against the fake SAT library, choosing its replies through FakeSat. It gathers
 * OnGravarLog lines into one string so tests can search them for the paths written.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/core/ExecutablePath.h"
#include "sat/cfe/CFe.h"
#include "sat/cfe/CFeCanc.h"
#include "sat/device/Base64.h"
#include "sat/device/FiscalSAT.h"
#include "sat/device/FiscalSATErro.h"
#include "tests/sat/device/FakeSat.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using sat::TFiscalSAT;

// The platform separator as a one-character string: the binding appends it at each level, while
// folders set by a test keep the separators they were given.
const std::string kSep(1, static_cast<char>(fs::path::preferred_separator));

// Today as "YYYYMM", for example September 2016 gives "201609"; used wherever the binding falls
// back to the current date.
std::string MesAtual() {
    const rtl::DateTimeParts hoje = rtl::DecodeDateTime(rtl::Now());
    char mes[16];
    std::snprintf(mes, sizeof mes, "%04d%02d", hoje.year, hoje.month);
    return mes;
}

// Sale files take the prefix AD and cancel files ADC; the folders default to the executable's
// directory. Setters trim surrounding spaces and trailing separators of either kind, so "
// /dados/sat/envio//  " becomes "/dados/sat/envio".
TEST(SatDeviceArquivos, PastasAparadasEPadraoAoLadoDoExecutavel) {
    TFiscalSAT fiscal;
    sat::TFiscalSATConfigArquivos& arquivos = fiscal.ConfigArquivos();
    EXPECT_EQ(arquivos.PrefixoArqCFe, "AD");
    EXPECT_EQ(arquivos.PrefixoArqCFeCanc, "ADC");
    const std::string exe = platform::ExecutableDirectory().string() + kSep;
    EXPECT_EQ(arquivos.PastaCFeVenda(), exe + "Vendas");
    EXPECT_EQ(arquivos.PastaCFeCancelamento(), exe + "Cancelamentos");
    EXPECT_EQ(arquivos.PastaEnvio(), exe + "Enviado");

    arquivos.SetPastaEnvio("  /dados/sat/envio//  ");
    EXPECT_EQ(arquivos.PastaEnvio(), "/dados/sat/envio");
    arquivos.SetPastaCFeVenda("c:\\sat\\vendas\\");
    EXPECT_EQ(arquivos.PastaCFeVenda(), "c:\\sat\\vendas");
}

// CalcPath(folder, cnpj, date): an empty folder falls back to PastaCFeVenda and an empty CNPJ to
// Config().emit_CNPJ. Each enabled level adds its own trailing separator.
TEST(SatDeviceArquivos, RegraDasPastasPorCNPJEMes) {
    TFiscalSAT fiscal;
    sat::TFiscalSATConfigArquivos& arquivos = fiscal.ConfigArquivos();
    arquivos.SetPastaCFeVenda("/sat/vendas");
    fiscal.Config().emit_CNPJ = "11111111000111";
    const rtl::TDateTime setembro = rtl::EncodeDate(2016, 9, 22);

    EXPECT_EQ(arquivos.CalcPath("", "", setembro), "/sat/vendas" + kSep);
    arquivos.SepararPorCNPJ = true;
    EXPECT_EQ(arquivos.CalcPath("", "", setembro), "/sat/vendas" + kSep + "11111111000111" + kSep);
    EXPECT_EQ(arquivos.CalcPath("/outra", "22222222000122", setembro),
              "/outra" + kSep + "22222222000122" + kSep);
    arquivos.SepararPorMes = true;
    EXPECT_EQ(arquivos.CalcPath("/outra", "22222222000122", setembro),
              "/outra" + kSep + "22222222000122" + kSep + "201609" + kSep);
    // The month already in the folder text gets no second level.
    EXPECT_EQ(arquivos.CalcPath("/sat/201609/vendas", "22222222000122", setembro),
              "/sat/201609/vendas" + kSep + "22222222000122" + kSep);
    // Day 0 means today.
    // The month is read before and after: the call may cross a month's end.
    const std::string antes = MesAtual();
    // Date 0 takes the month from the current clock, so both readings are accepted.
    const std::string semData = arquivos.CalcPath("/x", "1", 0);
    EXPECT_THAT(semData, ::testing::AnyOf("/x" + kSep + "1" + kSep + antes + kSep,
                                          "/x" + kSep + "1" + kSep + MesAtual() + kSep));

    // The handler replaces the whole computed path, and the month level is not added afterwards.
    // Only the trailing separator is still appended, so "/reescrita/9" comes back as
    // "/reescrita/9" plus the separator.
    fiscal.OnCalcPath = [](std::string& caminho, const std::string& cnpj, rtl::TDateTime) {
        caminho = "/reescrita/" + cnpj;
    };
    EXPECT_EQ(arquivos.CalcPath("/x", "9", setembro), "/reescrita/9" + kSep);
}

// The sale name is prefix + infCFe.ID + ".xml" inside a month folder taken from dEmi (201609), and
// CalcCFeNomeArq creates that folder. For the cancel, the "CFe" prefix is dropped from chCanc and
// the suffix goes before ".xml". No date is set on the cancel, so its month is today's.
TEST(SatDeviceArquivos, NomeDoXMLCriaAPastaEUsaPrefixoEChave) {
    TempFolder pasta;
    TFiscalSAT fiscal;
    fiscal.ConfigArquivos().SepararPorMes = true;
    fiscal.CFe().infCFe.ID = "35160911111111111111591234567890001234567890";
    fiscal.CFe().ide.SetdEmi(rtl::EncodeDate(2016, 9, 22));
    const std::string nome = fiscal.CalcCFeNomeArq(pasta.Path().string());
    EXPECT_EQ(nome, pasta.Path().string() + kSep + "201609" + kSep +
                        "AD35160911111111111111591234567890001234567890.xml");
    EXPECT_TRUE(fs::is_directory(pasta.Path() / "201609"));

    fiscal.CFeCanc().infCFe.chCanc = "CFe35160911111111111111591234567890001234567890";
    const std::string antes = MesAtual();
    const std::string cancelamento = fiscal.CalcCFeCancNomeArq(pasta.Path().string(), "", "-env");
    const auto nomeNoMes = [&](const std::string& mes) {
        return pasta.Path().string() + kSep + mes + kSep +
               "ADC35160911111111111111591234567890001234567890-env.xml";
    };
    EXPECT_THAT(cancelamento, ::testing::AnyOf(nomeNoMes(antes), nomeNoMes(MesAtual())));
}

// Members build in declaration order: fake loads the library and clears its answers before fiscal
// exists, and is destroyed last. SetUp loads the library, then points all three folders into the
// temp folder.
class SatDeviceArquivosEnvio : public ::testing::Test {
  protected:
    void SetUp() override {
        fiscal.SetModelo(sat::TFiscalSATModelo::satDinamico_cdecl);
        fiscal.SetNomeDLL(FAKE_SAT_LIB);
        fiscal.Inicializar();
        fiscal.ConfigArquivos().SetPastaEnvio((pasta.Path() / "Envio").string());
        fiscal.ConfigArquivos().SetPastaCFeVenda((pasta.Path() / "Vendas").string());
        fiscal.ConfigArquivos().SetPastaCFeCancelamento((pasta.Path() / "Canc").string());
        // Marks each line handled and appends it to log, which the tests search for the "Gravando
        // XML" lines.
        fiscal.OnGravarLog = [this](const std::string& linha, bool& tratado) {
            log += linha + "\n";
            tratado = true;
        };
    }

    FakeSat fake{FAKE_SAT_LIB};
    TempFolder pasta;
    TFiscalSAT fiscal;
    std::string log;
};

// SalvarEnvio writes the sent XML to PastaEnvio as AD + 14 digits + the session padded to six
// digits + "-env.xml", so 42 becomes "000042". The declaration the binding prepends is part of the
// saved bytes.
TEST_F(SatDeviceArquivosEnvio, XMLEnviadoLevaSessaoComSeisDigitos) {
    fiscal.ConfigArquivos().SalvarEnvio = true;
    fiscal.OnGetNumeroSessao = [](int& sessao) { sessao = 42; };
    fiscal.EnviarDadosVenda("<CFe><infCFe/></CFe>");
    std::vector<fs::path> arquivos;
    for (const auto& entrada : fs::directory_iterator(pasta.Path() / "Envio"))
        arquivos.push_back(entrada.path());
    ASSERT_EQ(arquivos.size(), 1u);
    const std::string nome = arquivos[0].filename().string();
    EXPECT_TRUE(std::regex_match(nome, std::regex(R"(AD\d{14}-000042-env\.xml)"))) << nome;
    EXPECT_EQ(ReadBytes(arquivos[0]), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe><infCFe/></CFe>");
    EXPECT_NE(log.find("  Gravando XML Venda enviado: " + arquivos[0].string()), std::string::npos);
}

// The cancel file is named from chCanc without its "CFe" prefix. The log shows the file was
// written before the session line of the command.
TEST_F(SatDeviceArquivosEnvio, CancelamentoEnviadoGravadoAntesDaSessao) {
    fiscal.ConfigArquivos().SalvarEnvio = true;
    fiscal.CFeCanc().infCFe.chCanc = "CFe35160911111111111111591234567890001234567890";
    fiscal.CancelarUltimaVenda("CFe35160911111111111111591234567890001234567890", "<CFeCanc/>");
    const fs::path esperado =
        pasta.Path() / "Envio" / "ADC35160911111111111111591234567890001234567890-env.xml";
    EXPECT_TRUE(fs::exists(esperado));
    const auto gravou = log.find("  Gravando XML Cancelamento enviado: ");
    const auto sessao = log.find("NumeroSessao: ");
    ASSERT_NE(gravou, std::string::npos);
    EXPECT_LT(gravou, sessao);
}

// The reply's seventh field holds the sale XML in Base64. With code 6000 the CFe is loaded from it
// even when SalvarCFe is off: the ID loses "CFe", nCFe "000123" becomes 123 and XMLOriginal keeps
// the exact text. The Vendas folder is not even created.
TEST_F(SatDeviceArquivosEnvio, Codigo6000SemSalvarAindaCarregaOCFe) {
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe><infCFe "
        "Id=\"CFe35160911111111111111591234567890001234567890\" "
        "versao=\"0.07\" versaoDadosEnt=\"0.07\" "
        "versaoSB=\"010000\"><ide><cUF>35</cUF><cNF>123456</cNF><mod>59</mod>"
        "<nserieSAT>123456789</nserieSAT><nCFe>000123</nCFe><dEmi>20160922</dEmi><hEmi>143015</hEmi><cDV>0</"
        "cDV>"
        "<tpAmb>2</tpAmb><CNPJ>22222222000122</CNPJ><signAC>SGN</signAC><assinaturaQRCODE>QR</"
        "assinaturaQRCODE>"
        "<numeroCaixa>001</numeroCaixa></ide><emit><CNPJ>11111111000111</CNPJ><xNome>LOJA</xNome></"
        "emit><dest/>"
        "<total><vCFe>12.50</vCFe></total><pgto><MP><cMP>01</cMP><vMP>12.50</vMP></MP></pgto></infCFe></CFe>";
    fake.Responder("EnviarDadosVenda",
                   "1|06000|0000|Emitido com sucesso|0000||" + sat::CodificarBase64(xml) +
                       "|20160922143015|CFe35160911111111111111591234567890001234567890|12.50||QR");
    fiscal.ConfigArquivos().SalvarCFe = false;
    fiscal.EnviarDadosVenda("<CFe/>");
    EXPECT_EQ(fiscal.Resposta().codigoDeRetorno, 6000);
    EXPECT_EQ(fiscal.CFe().infCFe.ID, "35160911111111111111591234567890001234567890");
    EXPECT_EQ(fiscal.CFe().ide.nCFe, 123);
    EXPECT_EQ(fiscal.CFe().XMLOriginal, xml);
    EXPECT_FALSE(fs::exists(pasta.Path() / "Vendas"));

    // With SalvarCFe on, the decoded XML is written byte for byte as AD + ID + ".xml".
    fiscal.ConfigArquivos().SalvarCFe = true;
    fiscal.EnviarDadosVenda("<CFe/>");
    const fs::path salvo = pasta.Path() / "Vendas" / "AD35160911111111111111591234567890001234567890.xml";
    EXPECT_EQ(ReadBytes(salvo), xml);
    EXPECT_NE(log.find("  Gravando XML Venda recebido: " + salvo.string()), std::string::npos);
}

// A 6000 reply with no XML field throws and leaves the CFe empty, so it is never treated as an
// authorized sale.
TEST_F(SatDeviceArquivosEnvio, Codigo6000SemOCFeNaoPassaComoVendaAutorizada) {
    fake.Responder("EnviarDadosVenda", "1|06000|0000|Emitido com sucesso|0000|");
    EXPECT_THROW(fiscal.EnviarDadosVenda("<CFe/>"), sat::EFiscalSATErro);
    EXPECT_TRUE(fiscal.CFe().infCFe.ID.empty());
}

// The sixth field carries the log in Base64, and the fake keeps that answer for all three calls.
// The file and stream overloads write the decoded bytes unchanged. The vector overload splits on
// CRLF without a trailing empty line.
TEST_F(SatDeviceArquivosEnvio, ExtrairLogsParaArquivoListaEFluxo) {
    fake.Responder("ExtrairLogs",
                   "1|15000|Transferencia completa|0000||" + sat::CodificarBase64("linha 1\r\nlinha 2\r\n"));
    const std::string arquivo = (pasta / "sat-log.txt").string();
    fiscal.ExtrairLogs(arquivo);
    EXPECT_EQ(ReadBytes(arquivo), "linha 1\r\nlinha 2\r\n");
    std::vector<std::string> linhas;
    fiscal.ExtrairLogs(linhas);
    EXPECT_EQ(linhas, (std::vector<std::string>{"linha 1", "linha 2"}));
    std::ostringstream fluxo;
    fiscal.ExtrairLogs(fluxo);
    EXPECT_EQ(fluxo.str(), "linha 1\r\nlinha 2\r\n");
}

}  // namespace
