/*
 * Runs the SAT component end to end against the emulator library, once for each calling
 * convention, with each test in its own temporary folder. SetUp writes an emulador.ini whose CNPJs
 * and signAC match the component's Config and callbacks, and points SAT_EMULADOR_INI at that file.
 * It also turns on saving to three folders, so each answer, the XML files named after keys and
 * session numbers, and the command log in sat.log can be checked afterwards. Helpers compute a
 * key's check digit, list the files under a folder and split the log into lines without their time
 * stamps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/CodePage.h"
#include "sat/cfe/CFe.h"
#include "sat/cfe/CFeCanc.h"
#include "sat/device/FiscalSAT.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VendaExemplo.h"
#include "tools/cfe-xml/CfeXmlTool.h"

namespace {

namespace fs = std::filesystem;
using sat::TFiscalSAT;
using sat::TFiscalSATModelo;

// Modulo 11 over the first 43 digits, weights 2..9 from the right.
int DigitoVerificador(const std::string& chave43) {
    // Digits are walked from the right, so the last digit gets weight 2; for "12" the sum is 2×2 +
    // 1×3 = 7, the remainder 7 and the digit 11 − 7 = 4.
    int soma = 0;
    int peso = 2;
    for (auto it = chave43.rbegin(); it != chave43.rend(); ++it) {
        soma += (*it - '0') * peso;
        // Weights run 2, 3, …, 9 and then start again at 2 for the ninth digit from the right.
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    // Remainders 0 and 1 both give 0, so the digit always lies in 0..9; an empty string sums to 0
    // and also gives 0.
    return resto < 2 ? 0 : 11 - resto;
}

// Subfolders are included and the order is not fixed. A folder that was never created gives an
// empty list instead of the exception the directory iterator would throw, which the refusal test
// relies on.
std::vector<fs::path> Arquivos(const fs::path& pasta) {
    std::vector<fs::path> lista;
    if (fs::exists(pasta)) {
        for (const auto& entrada : fs::recursive_directory_iterator(pasta)) {
            if (entrada.is_regular_file()) lista.push_back(entrada.path());
        }
    }
    return lista;
}

// Each test runs against its own emulator state in a temp folder.
class SatDeviceEmulador : public ::testing::TestWithParam<TFiscalSATModelo> {
  protected:
    void SetUp() override {
        // The file uses CRLF line ends. Its CNPJ and CNPJSoftwareHouse equal emit_CNPJ and
        // ide_CNPJ set below, and its signAC is the same 344 'A' characters that OnGetsignAC
        // returns.
        WriteBytes(pasta.Path() / "emulador.ini",
                   // The kit is linked to the software house and shop of the sales below.
                   "[CONTRIBUINTE]\r\nCNPJ=11222333000181\r\nCNPJSoftwareHouse=11444777000161\r\nsignAC=" +
                       std::string(344, 'A') + "\r\n[SAT]\r\nArquivoEstado=" +
                       (pasta.Path() / "estado" / "estado.txt").string() + "\r\n");
        // The last argument 1 overwrites any value already set; TearDown removes it so the path of
        // a deleted folder does not outlive the test.
        setenv("SAT_EMULADOR_INI", (pasta.Path() / "emulador.ini").c_str(), 1);

        fiscal.SetModelo(GetParam());
        fiscal.SetNomeDLL(SAT_EMULADOR_LIB);
        fiscal.SetArqLOG((pasta / "sat.log").string());
        // The lambda reads the member codigo at each call, so a test that assigns codigo before a
        // command changes the activation code supplied for that command.
        fiscal.OnGetcodigoDeAtivacao = [this](std::string& chave) { chave = codigo; };
        fiscal.OnGetsignAC = [](std::string& chave) { chave = std::string(344, 'A'); };
        fiscal.Config().ide_CNPJ = "11444777000161";
        fiscal.Config().emit_CNPJ = "11222333000181";
        fiscal.Config().emit_IE = "111111111111";
        fiscal.Config().ide_numeroCaixa = 1;
        fiscal.Config().SetEhUTF8(true);
        // With the three Salvar flags on, the tests find the returned sale, the returned
        // cancellation and each text sent in these folders.
        fiscal.ConfigArquivos().SetPastaCFeVenda((pasta.Path() / "SAT" / "CFeVenda").string());
        fiscal.ConfigArquivos().SetPastaCFeCancelamento((pasta.Path() / "SAT" / "CFeCanc").string());
        fiscal.ConfigArquivos().SetPastaEnvio((pasta.Path() / "SAT" / "Envio").string());
        fiscal.ConfigArquivos().SalvarCFe = true;
        fiscal.ConfigArquivos().SalvarCFeCanc = true;
        fiscal.ConfigArquivos().SalvarEnvio = true;
        fiscal.SetInicializado(true);
    }

    void TearDown() override { unsetenv("SAT_EMULADOR_INI"); }

    // pagar is handed to PreencherVendaExemplo; the test that expects a sale without payment to be
    // refused passes false.
    void Vender(int itens, bool pagar = true) {
        fiscal.InicializaCFe();
        PreencherVendaExemplo(fiscal.CFe(), itens, pagar);
        fiscal.EnviarDadosVenda();
    }

    // Declared before fiscal, so the folder is constructed first and destroyed last, after the
    // component.
    TempFolder pasta;
    std::string codigo = "12345678";
    TFiscalSAT fiscal;
};

TEST_P(SatDeviceEmulador, ConsultaOSATPelaBibliotecaReal) {
    fiscal.ConsultarSAT();
    EXPECT_EQ(fiscal.Resposta().codigoDeRetorno, 8000) << fiscal.RespostaComando();
    // The answer carries the session number the component drew for the command, so the two must
    // match.
    EXPECT_EQ(fiscal.Resposta().numeroSessao, fiscal.numeroSessao());
}

TEST_P(SatDeviceEmulador, VendaAutorizadaLidaDeVoltaEArquivosNomeados) {
    Vender(3);
    ASSERT_EQ(fiscal.Resposta().codigoDeRetorno, 6000) << fiscal.RespostaComando();
    EXPECT_EQ(fiscal.Resposta().numeroSessao, fiscal.numeroSessao());

    const std::string chave = fiscal.CFe().infCFe.ID;
    ASSERT_TRUE(std::regex_match(chave, std::regex(R"(\d{44})"))) << chave;
    // The last of the 44 digits must be the check digit of the first 43.
    EXPECT_EQ(chave.back() - '0', DigitoVerificador(chave.substr(0, 43)));
    // Field 8 of the answer, counted from 0, carries the key prefixed with "CFe".
    EXPECT_EQ(fiscal.Resposta().Campo(8), "CFe" + chave);
    EXPECT_EQ(fiscal.CFe().ide.nserieSAT, 900004019);
    EXPECT_GT(fiscal.CFe().ide.nCFe, 0);
    EXPECT_EQ(fiscal.CFe().Det.Count(), 3u);
    EXPECT_EQ(fiscal.CFe().Total.vCFe, rtl::Currency::FromDouble(30));
    EXPECT_FALSE(fiscal.CFe().ide.assinaturaQRCODE.empty());
    EXPECT_FALSE(fiscal.CFe().signature.SignatureValue.empty());

    const auto enviados = Arquivos(pasta.Path() / "SAT" / "Envio");
    ASSERT_EQ(enviados.size(), 1u);
    char sessao[8];
    // The session is padded to six digits, so 42 becomes "000042" and the expected name is AD, 14
    // digits, then -000042-env.xml.
    std::snprintf(sessao, sizeof sessao, "%06d", fiscal.numeroSessao());
    EXPECT_TRUE(std::regex_match(enviados[0].filename().string(),
                                 std::regex(std::string(R"(AD\d{14}-)") + sessao + R"(-env\.xml)")))
        << enviados[0];
    // rfind from position 0 can only match at 0, so this checks that the sent text begins with the
    // UTF-8 declaration followed directly by <CFe>.
    EXPECT_EQ(ReadBytes(enviados[0]).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe>", 0), 0u);

    const fs::path recebido = pasta.Path() / "SAT" / "CFeVenda" / ("AD" + chave + ".xml");
    ASSERT_TRUE(fs::exists(recebido));
    // The saved sale must be byte for byte the text kept in XMLOriginal.
    EXPECT_EQ(ReadBytes(recebido), fiscal.CFe().XMLOriginal);

    // The same answer is kept under its session number by the device.
    const int sessaoDaVenda = fiscal.numeroSessao();
    // Because CFe is cleared first, the key checked below can only come from the session query's
    // answer.
    fiscal.CFe().Clear();
    fiscal.ConsultarNumeroSessao(sessaoDaVenda);
    EXPECT_EQ(fiscal.Resposta().codigoDeRetorno, 6000) << fiscal.RespostaComando();
    EXPECT_EQ(fiscal.CFe().infCFe.ID, chave);
}

TEST_P(SatDeviceEmulador, CodigoDeAtivacaoErradoRecusado) {
    codigo = "00000000";
    Vender(1);
    EXPECT_EQ(fiscal.Resposta().codigoDeRetorno, 6001) << fiscal.RespostaComando();
    EXPECT_TRUE(fiscal.CFe().infCFe.ID.empty());
    // With no coupon authorized, nothing may reach CFeVenda; Arquivos also gives an empty list if
    // the folder was never made.
    EXPECT_TRUE(Arquivos(pasta.Path() / "SAT" / "CFeVenda").empty());
}

TEST_P(SatDeviceEmulador, VendaSemPagamentoRecusadaNaValidacao) {
    Vender(2, false);
    EXPECT_EQ(fiscal.Resposta().codigoDeRetorno, 6010) << fiscal.RespostaComando();
    EXPECT_NE(fiscal.Resposta().mensagemRetorno.find("pgto"), std::string::npos)
        << fiscal.Resposta().mensagemRetorno;
    EXPECT_TRUE(fiscal.CFe().infCFe.ID.empty());  // the document stays as the application filled it
    EXPECT_EQ(fiscal.CFe().Det.Count(), 2u);
}

TEST_P(SatDeviceEmulador, CancelamentoDaUltimaVenda) {
    Vender(1);
    ASSERT_EQ(fiscal.Resposta().codigoDeRetorno, 6000) << fiscal.RespostaComando();
    const std::string chaveVenda = fiscal.CFe().infCFe.ID;

    fiscal.CancelarUltimaVenda();
    // On 7000 the cancellation gets its own 44-digit key, refers to the sale through chCanc =
    // "CFe" + sale key, and has a higher nCFe than the sale.
    ASSERT_EQ(fiscal.Resposta().codigoDeRetorno, 7000) << fiscal.RespostaComando();
    const cfe::TCFeCanc& canc = fiscal.CFeCanc();
    EXPECT_TRUE(std::regex_match(canc.infCFe.ID, std::regex(R"(\d{44})"))) << canc.infCFe.ID;
    EXPECT_NE(canc.infCFe.ID, chaveVenda);
    EXPECT_EQ(canc.infCFe.chCanc, "CFe" + chaveVenda);
    EXPECT_GT(canc.ide.nCFe, fiscal.CFe().ide.nCFe);
    // The returned cancellation is saved under ADC plus its own key, while the text sent for it is
    // named after the sale's key.
    EXPECT_TRUE(fs::exists(pasta.Path() / "SAT" / "CFeCanc" / ("ADC" + canc.infCFe.ID + ".xml")));
    EXPECT_TRUE(fs::exists(pasta.Path() / "SAT" / "Envio" / ("ADC" + chaveVenda + "-env.xml")));

    // The same coupon cannot be cancelled twice.
    fiscal.CancelarUltimaVenda("CFe" + chaveVenda, fiscal.CFeCanc().GerarXML(true));
    EXPECT_EQ(fiscal.Resposta().codigoDeRetorno, 7002) << fiscal.RespostaComando();
}

TEST_P(SatDeviceEmulador, StatusOperacionalEmStatusERede) {
    fiscal.ConsultarStatusOperacional();
    ASSERT_EQ(fiscal.Resposta().codigoDeRetorno, 10000) << fiscal.RespostaComando();
    EXPECT_EQ(fiscal.Status().NSERIE, "900004019");
    // Network values are read into Rede(), the rest into Status().
    EXPECT_EQ(fiscal.Rede().tipoLan, sat::TTipoLan::lanDHCP);
    EXPECT_EQ(fiscal.Rede().lanIP, "192.168.0.50");
    EXPECT_EQ(fiscal.Rede().lanGW, "192.168.0.1");
    EXPECT_FALSE(fiscal.Status().LAN_MAC.empty());
    EXPECT_GT(fiscal.Status().DH_ATUAL, 0);
    // The certificate must expire after it was issued, which holds only if both dates were parsed.
    EXPECT_GT(fiscal.Status().CERT_VENCIMENTO, fiscal.Status().CERT_EMISSAO);
    EXPECT_EQ(fiscal.Status().ESTADO_OPERACAO, sat::TEstadoOperacao::opDESBLOQUEADO);
}

TEST_P(SatDeviceEmulador, TesteFimAFimEExtrairLogs) {
    fiscal.InicializaCFe();
    PreencherVendaExemplo(fiscal.CFe(), 1);
    // The XML text is passed rather than the loaded document; on 9000 a 44-digit key is loaded
    // into CFe.
    fiscal.TesteFimAFim(fiscal.CFe().GerarXML(true));
    ASSERT_EQ(fiscal.Resposta().codigoDeRetorno, 9000) << fiscal.RespostaComando();
    ASSERT_EQ(fiscal.CFe().infCFe.ID.size(), 44u);
    // Test coupons carry -teste before the extension, both in CFeVenda and in the name of the sent
    // file.
    EXPECT_TRUE(
        fs::exists(pasta.Path() / "SAT" / "CFeVenda" / ("AD" + fiscal.CFe().infCFe.ID + "-teste.xml")));
    const auto enviados = Arquivos(pasta.Path() / "SAT" / "Envio");
    ASSERT_EQ(enviados.size(), 1u);
    EXPECT_TRUE(
        std::regex_match(enviados[0].filename().string(), std::regex(R"(AD\d{14}-\d{6}-teste-env\.xml)")));

    std::vector<std::string> linhas;
    fiscal.ExtrairLogs(linhas);
    EXPECT_EQ(fiscal.Resposta().codigoDeRetorno, 15000) << fiscal.RespostaComando();
    EXPECT_FALSE(linhas.empty());
}

TEST_P(SatDeviceEmulador, TrocaDoCodigoNaoDeixaCodigoNoArquivoDeLog) {
    // The first argument is empty and the new code is 87654321; the expected log line shows both
    // codes only as asterisks.
    fiscal.TrocarCodigoDeAtivacao("", 1, "87654321");
    ASSERT_EQ(fiscal.Resposta().codigoDeRetorno, 18000) << fiscal.RespostaComando();
    // From here on the callback supplies the new code for the status query.
    codigo = "87654321";
    fiscal.ConsultarStatusOperacional();
    EXPECT_EQ(fiscal.Resposta().codigoDeRetorno, 10000);
    // DesInicializar writes its closing entry, and the file is read only after that.
    fiscal.DesInicializar();

    const std::string log = ReadBytes(pasta.Path() / "sat.log");
    EXPECT_NE(log.find("TrocarCodigoDeAtivacao(********, 1, ******** )"), std::string::npos);
    EXPECT_EQ(log.find("12345678"), std::string::npos);
    EXPECT_EQ(log.find("87654321"), std::string::npos);
    EXPECT_NE(log.find("FiscalSAT.DesInicializado"), std::string::npos);
}

// The command log as written to ArqLOG: each line without its time stamp
// ("dd/mm/yy hh:nn:ss:zzz - "), read back from Windows-1252.
std::vector<std::string> LinhasDoLog(const fs::path& arquivo) {
    // The log is written in Windows-1252; converting it lets lines with accented letters compare
    // equal to the UTF-8 strings the tests build.
    const std::string texto = platform::ToUtf8(ReadBytes(arquivo), platform::CodePage::Cp1252);
    std::vector<std::string> linhas;
    std::size_t inicio = 0;
    // The loop step searches from inicio, which the body moves past each CRLF.
    for (std::size_t fim = texto.find("\r\n"); fim != std::string::npos; fim = texto.find("\r\n", inicio)) {
        const std::string linha = texto.substr(inicio, fim - inicio);
        // The stamp is exactly 24 characters: 8 for the date, a blank, 12 for the time with
        // milliseconds, then " - ".
        EXPECT_TRUE(
            std::regex_match(linha.substr(0, 24), std::regex(R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d:\d{3} - )")))
            << linha.substr(0, 40);
        linhas.push_back(linha.substr(24));
        inicio = fim + 2;
    }
    // Text after the last CRLF leaves inicio short of the size and fails here; an empty file gives
    // no lines and passes.
    EXPECT_EQ(inicio, texto.size()) << "the log ends with a whole line";
    return linhas;
}

// Each command leaves its text and the device's answer in the log, under the
// session number it drew, exactly as written here.
TEST_P(SatDeviceEmulador, TextosDoLogDeComandos) {
    struct Esperado {
        int sessao;
        std::string comando;
        std::string resposta;
    };
    std::vector<Esperado> esperados;
    // The session and exact answer text are recorded right after each command, before the next
    // command replaces both.
    auto anota = [&](const std::string& comando) {
        esperados.push_back({fiscal.numeroSessao(), comando, fiscal.RespostaComando()});
    };

    fiscal.InicializaCFe();
    PreencherVendaExemplo(fiscal.CFe(), 2);
    const std::string venda = fiscal.CFe().GerarXML(true);
    fiscal.EnviarDadosVenda("  " + venda + "\r\n");  // the text logged is the XML trimmed
    ASSERT_EQ(fiscal.Resposta().codigoDeRetorno, 6000) << fiscal.RespostaComando();
    // Commands are logged as name, "( ", the argument text, then " )".
    anota("EnviarDadosVenda( " + venda + " )");
    const int sessaoDaVenda = fiscal.numeroSessao();

    // The cancellation is built from the sale just authorized, and its chCanc is the key argument
    // the log must show.
    fiscal.CFe2CFeCanc();
    const std::string chave = fiscal.CFeCanc().infCFe.chCanc;
    const std::string cancelamento = fiscal.CFeCanc().GerarXML(true);
    fiscal.CancelarUltimaVenda(chave, cancelamento);
    ASSERT_EQ(fiscal.Resposta().codigoDeRetorno, 7000) << fiscal.RespostaComando();
    anota("CancelarUltimaVenda( " + chave + ", " + cancelamento + " )");

    fiscal.ConsultarNumeroSessao(sessaoDaVenda);
    anota("ConsultarNumeroSessao( " + std::to_string(sessaoDaVenda) + " )");

    // The CNPJ is passed with punctuation but logged as 14 digits; the answer code is not checked,
    // only the log.
    fiscal.AtivarSAT(1, "11.222.333/0001-81", 35);
    anota("AtivarSAT( 1, 11222333000181, 35 )");

    // Both CNPJs, separated by a blank, are logged run together as 28 digits.
    fiscal.AssociarAssinatura("11.444.777/0001-61 11.222.333/0001-81", "QVNTSU5BVFVSQQ==");
    anota("AssociarAssinatura( 1144477700016111222333000181, QVNTSU5BVFVSQQ== )");

    fiscal.InicializaCFe();
    PreencherVendaExemplo(fiscal.CFe(), 1);
    const std::string teste = fiscal.CFe().GerarXML(true);
    fiscal.TesteFimAFim(teste);
    ASSERT_EQ(fiscal.Resposta().codigoDeRetorno, 9000) << fiscal.RespostaComando();
    // Unlike the other commands, the expected text has no blank between the parenthesis and the
    // XML.
    anota("TesteFimAFim(" + teste + " )");

    const std::vector<std::string> linhas = LinhasDoLog(pasta.Path() / "sat.log");
    // The lambda returns the index of the first equal line, or linhas.size() when there is none,
    // which the ASSERT_LT checks below turn into failures.
    auto posicao = [&](const std::string& linha) {
        return std::find(linhas.begin(), linhas.end(), linha) - linhas.begin();
    };
    for (const Esperado& e : esperados) {
        const std::string sessao = "NumeroSessao: " + std::to_string(e.sessao);
        const auto comando = posicao(sessao + " - Comando: " + e.comando);
        // The answer follows "Resposta:" with no blank between them.
        const auto resposta = posicao(sessao + " - Resposta:" + e.resposta);
        ASSERT_LT(comando, static_cast<std::ptrdiff_t>(linhas.size())) << e.comando.substr(0, 60);
        ASSERT_LT(resposta, static_cast<std::ptrdiff_t>(linhas.size())) << e.resposta.substr(0, 60);
        // Each command's line must come before the line of its answer.
        EXPECT_LT(comando, resposta) << e.comando.substr(0, 60);
    }
}

// A coupon the emulator signed, written again in full by the technicians' tool,
// keeps the Id its signature names, cDV and the emulator's algorithms.
TEST_P(SatDeviceEmulador, CupomDoEmuladorReescritoPeloCfeXml) {
    Vender(2);
    ASSERT_EQ(fiscal.Resposta().codigoDeRetorno, 6000) << fiscal.RespostaComando();
    const std::string chave = fiscal.CFe().infCFe.ID;
    const fs::path recebido = pasta.Path() / "SAT" / "CFeVenda" / ("AD" + chave + ".xml");
    std::ostringstream saida;
    std::ostringstream erros;
    // The tool runs in-process on the saved sale with --full, writing into the two streams; a
    // return of 0 means success.
    ASSERT_EQ(cfexml::Executa({recebido.string(), "--full"}, saida, erros), 0) << erros.str();
    const std::string xml = saida.str();
    EXPECT_NE(xml.find(" Id=\"CFe" + chave + "\">"), std::string::npos);
    EXPECT_NE(xml.find("<cDV>" + std::to_string(fiscal.CFe().ide.cDV) + "</cDV>"), std::string::npos);
    EXPECT_NE(xml.find("<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\">"),
              std::string::npos);
    EXPECT_NE(xml.find("<Reference URI=\"#CFe" + chave + "\">"), std::string::npos);
    EXPECT_EQ(xml.find("NFe"), std::string::npos);
    EXPECT_EQ(xml.find("sha1"), std::string::npos);

    // Read again, it gives the same document as the device's own text.
    cfe::TCFe relido;
    relido.SetXMLString(xml);
    cfe::TCFe original;
    original.SetXMLString(ReadBytes(recebido));
    // XMLOriginal holds each document's source text, and the tool's text differs from the device's
    // file. Copying the original's text across keeps that field from making the two documents
    // unequal.
    relido.XMLOriginal = original.XMLOriginal;
    EXPECT_EQ(relido, original);
}

INSTANTIATE_TEST_SUITE_P(Convencoes, SatDeviceEmulador,
                         ::testing::Values(TFiscalSATModelo::satDinamico_cdecl,
                                           TFiscalSATModelo::satDinamico_stdcall),
                         [](const ::testing::TestParamInfo<TFiscalSATModelo>& info) {
                             // The name generator gives each test two instances, one ending in
                             // cdecl and one in stdcall.
                             return info.param == TFiscalSATModelo::satDinamico_cdecl ? "cdecl" : "stdcall";
                         });

}  // namespace
