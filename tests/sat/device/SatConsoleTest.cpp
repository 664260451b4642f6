/*
 * Tests the sat-console tool end to end. LerOpcoes turns an argument list and an activation code
 * taken from the environment into OpcoesConsole, or fails with a message. Executar runs one verb
 * against an emulator library, writing results to one stream and failures to another. The fixture
 * writes an emulator INI into a temporary folder, points SAT_EMULADOR_INI at it, and keeps a base
 * set of options; each Rodar call copies that base, sets a verb and argument, and runs with
 * cleared streams. Exit code 0 means success, 1 a refusal from the device, and 2 a failure before
 * the device answers.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "sat/cfe/CFe.h"
#include "sat/device/FiscalSAT.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VendaExemplo.h"
#include "tools/sat-console/OpcoesConsole.h"
#include "tools/sat-console/SatConsole.h"

namespace {

using satconsole::LerOpcoes;
using satconsole::OpcoesConsole;

// Options may come before or after the verb and its argument. --cdecl and --stdcall set the same
// flag, and ativar needs --uf while --certificado has a default.
TEST(SatDeviceConsoleOpcoes, LeVerbosEOpcoes) {
    std::string erro;
    auto opcoes = LerOpcoes({"--lib", "/x/libsat.so", "--cdecl", "enviar", "venda.xml"}, "11112222", erro);
    ASSERT_TRUE(opcoes) << erro;
    EXPECT_EQ(opcoes->biblioteca, "/x/libsat.so");
    EXPECT_TRUE(opcoes->cdecl);
    EXPECT_EQ(opcoes->verbo, "enviar");
    EXPECT_EQ(opcoes->argumento, "venda.xml");
    EXPECT_EQ(opcoes->codigoDeAtivacao, "11112222");  // from the environment

    opcoes = LerOpcoes({"status", "--lib", "l.so", "--code", "999", "--stdcall"}, "11112222", erro);
    ASSERT_TRUE(opcoes) << erro;
    EXPECT_FALSE(opcoes->cdecl);
    EXPECT_EQ(opcoes->codigoDeAtivacao, "999");  // --code wins

    // --help alone still yields options (the result is dereferenced directly), so neither --lib
    // nor a verb is required for it.
    EXPECT_TRUE(LerOpcoes({"--help"}, nullptr, erro)->ajuda);

    opcoes = LerOpcoes({"--lib", "l.so", "ativar", "11222333000181", "--uf", "35", "--certificado", "2"},
                       nullptr, erro);
    ASSERT_TRUE(opcoes) << erro;
    EXPECT_EQ(opcoes->verbo, "ativar");
    EXPECT_EQ(opcoes->argumento, "11222333000181");
    EXPECT_EQ(opcoes->uf, 35);
    EXPECT_EQ(opcoes->certificado, 2);
    // Here --uf comes before the verb and no --certificado is given.
    opcoes = LerOpcoes({"--lib", "l.so", "--uf", "35", "ativar", "1"}, nullptr, erro);
    ASSERT_TRUE(opcoes) << erro;
    EXPECT_EQ(opcoes->certificado, 1);  // the default

    struct Caso {
        std::vector<std::string> argumentos;
        const char* erro;
    };
    // Each invalid command line must fail and leave a message containing the given fragment; only
    // the fragment is matched, so the rest of a message may change without breaking these cases.
    for (const Caso& caso : {Caso{{"--lib", "l.so"}, "informe um verbo"},
                             Caso{{"--lib", "l.so", "vender"}, "verbo desconhecido"},
                             Caso{{"--lib", "l.so", "enviar"}, "pede um argumento"},
                             Caso{{"--lib", "l.so", "status", "x"}, "não aceita argumentos"},
                             Caso{{"--lib", "l.so", "sessao", "abc"}, "número da sessão"},
                             Caso{{"--lib", "l.so", "ativar"}, "pede um argumento"},
                             Caso{{"--lib", "l.so", "ativar", "11222333000181"}, "--uf CODIGO"},
                             Caso{{"--lib", "l.so", "--uf", "SP", "ativar", "1"}, "código IBGE"},
                             Caso{{"--lib", "l.so", "--certificado", "0", "ativar", "1"}, "ICP-Brasil"},
                             Caso{{"consultar"}, "--lib"}, Caso{{"--lib"}, "pede um valor"},
                             Caso{{"--lib", "l.so", "--xyz", "consultar"}, "opção desconhecida"}}) {
        // erro is reused across cases, so it is cleared to keep an earlier message from satisfying
        // the find below.
        erro.clear();
        EXPECT_FALSE(LerOpcoes(caso.argumentos, nullptr, erro));
        EXPECT_NE(erro.find(caso.erro), std::string::npos) << erro;
    }
}

// Each test gets its own TempFolder, so the emulator state file, saved receipts and log start
// empty every time.
class SatDeviceConsole : public ::testing::Test {
  protected:
    void SetUp() override {
        // signAC is 344 'A' characters, the same value VendaXML's OnGetsignAC returns, so sales
        // signed there match the kit; ArquivoEstado keeps the emulator state inside the test
        // folder.
        WriteBytes(pasta.Path() / "emulador.ini",
                   // The kit is linked to the software house and shop of the sales below.
                   "[CONTRIBUINTE]\r\nCNPJ=11222333000181\r\nCNPJSoftwareHouse=11444777000161\r\nsignAC=" +
                       std::string(344, 'A') + "\r\n[SAT]\r\nArquivoEstado=" +
                       (pasta.Path() / "estado" / "estado.txt").string() + "\r\n");
        // The overwrite flag 1 replaces any value already set; TearDown removes the variable so it
        // does not outlive the test.
        setenv("SAT_EMULADOR_INI", (pasta.Path() / "emulador.ini").c_str(), 1);
        base.biblioteca = SAT_EMULADOR_LIB;
        base.codigoDeAtivacao = "12345678";
        base.codigoInformado = true;
        base.pasta = pasta.Path().string();
        // The log goes in the test folder so the sale test can check the activation code never
        // reaches it.
        base.arquivoLog = (pasta / "sat.log").string();
    }
    void TearDown() override { unsetenv("SAT_EMULADOR_INI"); }

    // base is copied, so the verb and argument of one call do not stick, but a test that edits
    // base itself (uf, certificado, codigoDeAtivacao) affects every later call. Both streams are
    // emptied first, so afterwards they hold only this call's output.
    int Rodar(const std::string& verbo, const std::string& argumento = "") {
        OpcoesConsole opcoes = base;
        opcoes.verbo = verbo;
        opcoes.argumento = argumento;
        saida.str("");
        erros.str("");
        return satconsole::Executar(opcoes, saida, erros);
    }

    // Splits the last run's standard output into lines without their newline characters.
    std::vector<std::string> Linhas() const {
        std::vector<std::string> linhas;
        std::istringstream entrada(saida.str());
        for (std::string linha; std::getline(entrada, linha);) linhas.push_back(linha);
        return linhas;
    }

    // Builds a sale whose software house and emitter CNPJs match the INI, passes pagar to
    // PreencherVendaExemplo (the refusal test uses false to get a rejected sale), and writes it to
    // venda.xml, overwriting any earlier one; the path is returned for the enviar verb.
    std::string VendaXML(bool pagar = true) {
        sat::TFiscalSAT fiscal;
        fiscal.OnGetsignAC = [](std::string& chave) { chave = std::string(344, 'A'); };
        fiscal.Config().ide_CNPJ = "11444777000161";
        fiscal.Config().emit_CNPJ = "11222333000181";
        fiscal.Config().emit_IE = "111111111111";
        fiscal.Config().ide_numeroCaixa = 1;
        fiscal.InicializaCFe();
        PreencherVendaExemplo(fiscal.CFe(), 2, pagar);
        const std::string arquivo = (pasta / "venda.xml").string();
        WriteBytes(arquivo, fiscal.CFe().GerarXML(true));
        return arquivo;
    }

    TempFolder pasta;
    OpcoesConsole base;
    std::ostringstream saida;
    std::ostringstream erros;
};

// The first line is the raw reply, fields separated by '|' with 08000 second; the third line shows
// the parsed return code without its leading zero.
TEST_F(SatDeviceConsole, ConsultarMostraRespostaCruaECampos) {
    EXPECT_EQ(Rodar("consultar"), 0) << erros.str();
    const auto linhas = Linhas();
    ASSERT_GE(linhas.size(), 7u);
    EXPECT_TRUE(std::regex_match(linhas[0], std::regex(R"(\d+\|08000\|.*)"))) << linhas[0];
    EXPECT_EQ(linhas[2], "codigoDeRetorno: 8000");
}

// One sale drives the whole chain: its 44-digit key names the saved receipt (AD plus the key under
// SAT/CFeVenda), its session number comes from the reply, and both feed the session query and the
// cancellation.
TEST_F(SatDeviceConsole, VendaCancelamentoSessaoStatusELogs) {
    EXPECT_EQ(Rodar("enviar", VendaXML()), 0) << erros.str() << saida.str();
    std::smatch chave;
    const std::string texto = saida.str();
    ASSERT_TRUE(std::regex_search(texto, chave, std::regex(R"(chave: (\d{44}))"))) << texto;
    const std::string cupom = (pasta.Path() / "SAT" / "CFeVenda" / ("AD" + chave[1].str() + ".xml")).string();
    EXPECT_NE(texto.find("Gravando XML Venda recebido: " + cupom), std::string::npos) << texto;
    EXPECT_NE(texto.find("Gravando XML Venda enviado: "), std::string::npos) << texto;
    // The session number is the text before the first '|'; a reply starting "123|..." gives 123.
    const int sessaoDaVenda = std::stoi(texto.substr(0, texto.find('|')));

    EXPECT_EQ(Rodar("sessao", std::to_string(sessaoDaVenda)), 0) << saida.str();
    EXPECT_NE(saida.str().find("chave: " + chave[1].str()), std::string::npos);
    // A session number with no record exits 1, a device refusal rather than a local error.
    EXPECT_EQ(Rodar("sessao", "999999"), 1) << saida.str();

    EXPECT_EQ(Rodar("cancelar", cupom), 0) << erros.str() << saida.str();
    EXPECT_NE(saida.str().find("chave do cancelamento: "), std::string::npos);
    EXPECT_EQ(Rodar("cancelar", cupom), 1);  // already cancelled: 07002

    EXPECT_EQ(Rodar("status"), 0) << saida.str();
    EXPECT_NE(saida.str().find("NSERIE: 900004019"), std::string::npos);
    EXPECT_EQ(Rodar("logs"), 0) << saida.str();

    // The activation code set in base must not appear anywhere in the log file.
    EXPECT_EQ(ReadBytes(pasta.Path() / "sat.log").find("12345678"), std::string::npos);
}

// Replaces the INI from SetUp: the kit starts not activated, has no CONTRIBUINTE section and keeps
// its state in a new file.
TEST_F(SatDeviceConsole, AtivaUmaVezComCnpjUfETipoDeCertificado) {
    WriteBytes(pasta.Path() / "emulador.ini", "[SAT]\r\nAtivadoInicialmente=N\r\nArquivoEstado=" +
                                                  (pasta.Path() / "novo" / "estado.txt").string() + "\r\n");
    base.uf = 41;
    EXPECT_EQ(Rodar("status"), 1);  // not activated yet
    base.certificado = 2;
    // With certificado 2 the call exits 0 but answers 4006, and the kit is still not activated,
    // since the next call with certificado 1 answers 4000.
    EXPECT_EQ(Rodar("ativar", "11222333000181"), 0) << saida.str();
    EXPECT_NE(saida.str().find("codigoDeRetorno: 4006"), std::string::npos) << saida.str();
    base.certificado = 1;
    EXPECT_EQ(Rodar("ativar", "11222333000181"), 0) << saida.str();
    EXPECT_NE(saida.str().find("codigoDeRetorno: 4000"), std::string::npos) << saida.str();
    EXPECT_EQ(Rodar("status"), 0) << saida.str();
    EXPECT_EQ(Rodar("ativar", "11222333000181"), 1);  // once only: 04003
    EXPECT_NE(saida.str().find("codigoDeRetorno: 4003"), std::string::npos) << saida.str();
}

// Exit 1 for refusals by the device (an unpaid sale, a wrong activation code); exit 2 for failures
// before it answers (a missing XML file, a missing library), whose cause goes to the error stream.
TEST_F(SatDeviceConsole, RecusasSaemComUmErrosComDois) {
    EXPECT_EQ(Rodar("enviar", VendaXML(false)), 1);
    EXPECT_NE(saida.str().find("codigoDeRetorno: 6010"), std::string::npos);

    // Changing base here also affects every later Rodar in this test.
    base.codigoDeAtivacao = "00000000";
    EXPECT_EQ(Rodar("status"), 1);
    EXPECT_NE(saida.str().find("codigoDeRetorno: 10001"), std::string::npos);
    EXPECT_EQ(saida.str().find("00000000"), std::string::npos);  // the code is never echoed

    EXPECT_EQ(Rodar("enviar", (pasta / "nao-existe.xml").string()), 2);
    EXPECT_NE(erros.str().find("nao-existe.xml"), std::string::npos);

    base.biblioteca = (pasta / "nao-existe.so").string();
    EXPECT_EQ(Rodar("consultar"), 2);
    EXPECT_NE(erros.str().find("Arquivo não encontrado: "), std::string::npos);
}

}  // namespace
