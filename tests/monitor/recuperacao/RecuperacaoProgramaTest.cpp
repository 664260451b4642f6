// monitor-sat --headless --once in a folder of its own, on a demo database, with the SAT emulator
// told to kill the program once: right after the device authorised the sale (before the answer
// came back), or on entry of EnviarDadosVenda (before the device saw it). Started again, the
// monitor settles the sale: the coupon recorded exactly once with its receipt and return file, or
// the sale sent once with a new session.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/SqlSession.h"
#include "tests/support/TestDatabase.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string Le(const fs::path& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Grava(const fs::path& arquivo, const std::string& texto) {
    std::ofstream(arquivo, std::ios::binary) << texto;
}

struct Execucao {
    bool morto = false;     // ended by SIGKILL
    bool abortado = false;  // ended by SIGABRT
    int codigo = -1;        // exit code when it exited
    std::string saida;
    std::string erros;
};

class RecuperacaoPrograma : public ::testing::Test {
  protected:
    void SetUp() override {
        dbtools::CreateOptions opcoes;
        opcoes.demo = true;
        opcoes.satLibrary = SAT_EMULADOR_LIB;
        opcoes.printerPort = "extrato.prn";
        database_ = std::make_unique<TestDatabase>(opcoes);
        pasta_ = database_->Folder() / "programa";
        fs::create_directories(pasta_ / "txt");
        programa_ = pasta_ / "monitor-sat";
        fs::copy_file(MONITOR_SAT_EXE, programa_);
        Grava(pasta_ / "config.ini", "[DADOS]\r\nPATH=" + database_->Path() + "\r\nUSUARIO=SYSDBA\r\nSENHA=" +
                                         TestDatabase::ServerPassword() + "\r\n");
        Grava(pasta_ / "ArqVerifica.ini", "[PAFECF]\r\nCAIXA=001\r\n[GERAL]\r\nDECIMAIS=2\r\n");
        const std::string demo =
            Le(fs::path(std::getenv("PROJECT_SOURCE_DIR")) / "tools" / "db" / "demo.sql");
        std::smatch assinatura;
        ASSERT_TRUE(std::regex_search(demo, assinatura, std::regex("'([A-Za-z0-9+/=]{300,})'")));
        emulador_ = pasta_ / "sat-emulador.ini";
        iniBase_ =
            "[CONTRIBUINTE]\nCNPJ=47351928000184\nIE=110332717117\ncRegTrib=3\n"
            "CNPJSoftwareHouse=16574231000149\nsignAC=" +
            assinatura[1].str() + "\n[EMULADOR]\nARQUIVO_ESTADO=" + (pasta_ / "sat" / "estado.txt").string() +
            "\n";
        Grava(emulador_, iniBase_);
        setenv("SAT_EMULADOR_INI", emulador_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("SAT_EMULADOR_INI");
        database_.reset();
    }

    // A sample sale of the demo shop under its own sale number, dropped into txt.
    void EntregaVenda(const std::string& numero) {
        std::string venda = Le(fs::path(std::getenv("PROJECT_SOURCE_DIR")) / "samples" / "venda-simples.txt");
        venda.replace(venda.find("DEMO000001"), 10, numero);
        Grava(pasta_ / "txt" / (numero + ".txt"), venda);
    }

    void Falha(const std::string& quando) {
        Emulador("MatarProximo=" + quando + "\nFuncoes=EnviarDadosVenda\n");
    }
    void Emulador(const std::string& falhas) {
        Grava(emulador_, iniBase_ + (falhas.empty() ? std::string() : "[FALHAS]\n" + falhas));
    }

    // The monitor, one cycle, in its own folder.
    Execucao Roda() {
        posix_spawn_file_actions_t acoes;
        posix_spawn_file_actions_init(&acoes);
        posix_spawn_file_actions_addchdir_np(&acoes, pasta_.c_str());
        const fs::path saida = database_->Folder() / "saida.txt";
        const fs::path erros = database_->Folder() / "erros.txt";
        posix_spawn_file_actions_addopen(&acoes, STDOUT_FILENO, saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&acoes, STDERR_FILENO, erros.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        std::vector<std::string> palavras{programa_.string(), "--headless", "--once"};
        std::vector<char*> argv;
        for (std::string& p : palavras) argv.push_back(p.data());
        argv.push_back(nullptr);
        Execucao e;
        pid_t pid = 0;
        const int erro = posix_spawn(&pid, programa_.c_str(), &acoes, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&acoes);
        if (erro != 0) {
            ADD_FAILURE() << "monitor-sat did not start: " << erro;
            return e;
        }
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        e.morto = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        e.abortado = WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT;
        if (WIFEXITED(status)) e.codigo = WEXITSTATUS(status);
        e.saida = Le(saida);
        e.erros = Le(erros);
        return e;
    }

    // Read through a connection of its own, closed again before the next run.
    std::vector<TextRow> Consulta(const std::string& sql, const std::vector<db::Value>& valores = {}) {
        SqlSession sessao(database_->Path(), TestDatabase::ServerPassword());
        return sessao.Query(sql, valores);
    }
    static std::string Texto(const std::optional<std::string>& valor) { return valor.value_or(""); }
    std::string Estado(const std::string& chave) {
        const std::string estado = Le(pasta_ / "sat" / "estado.txt");
        const auto inicio = estado.find("\n" + chave + "=");
        if (inicio == std::string::npos) return {};
        const auto valor = inicio + chave.size() + 2;
        return estado.substr(valor, estado.find('\n', valor) - valor);
    }
    int Cupons() {
        const std::string n = Estado("ultimoNumeroCFe");
        return n.empty() ? 0 : std::stoi(n);
    }

    std::unique_ptr<TestDatabase> database_;
    fs::path pasta_;
    fs::path programa_;
    fs::path emulador_;
    std::string iniBase_;
};

TEST_F(RecuperacaoPrograma, KilledRightAfterTheDeviceAuthorisedTheCouponIsRecordedOnceAtTheNextStart) {
    EntregaVenda("KILL000001");
    Falha("APOS_GRAVAR");
    const Execucao morta = Roda();
    ASSERT_TRUE(morta.morto) << morta.codigo << "\n" << morta.saida << morta.erros;
    ASSERT_EQ(Cupons(), 1);
    const std::string chave = Estado("ultimaVendaChave");
    ASSERT_EQ(chave.size(), 44u);
    std::vector<TextRow> cab =
        Consulta("select id, chave_nfe, numerosessao from pedido where numdav = 'KILL000001'");
    ASSERT_EQ(cab.size(), 1u);
    const std::string id = Texto(cab[0][0]);
    EXPECT_EQ(Texto(cab[0][1]), "");
    EXPECT_TRUE(cab[0][2].has_value());
    const fs::path retorno = pasta_ / "Retorno" / "47351928000184_KILL000001.txt";
    EXPECT_FALSE(fs::exists(retorno));
    EXPECT_EQ(Le(pasta_ / "extrato.prn"), "");

    const Execucao segunda = Roda();
    ASSERT_EQ(segunda.codigo, 0) << segunda.saida << segunda.erros;
    EXPECT_NE(segunda.saida.find("Recuperado o pedido: " + id + " (chave " + chave), std::string::npos)
        << segunda.saida;
    cab = Consulta("select chave_nfe from pedido where numdav = 'KILL000001'");
    EXPECT_EQ(Texto(cab[0][0]), chave);
    EXPECT_EQ(Texto(Consulta("select count(*) from nfe_xml where chave = ?", {chave})[0][0]), "1");
    const std::string recibo = Le(pasta_ / "extrato.prn");
    EXPECT_GT(recibo.size(), 200u);
    EXPECT_NE(recibo.find(chave.substr(0, 4)), std::string::npos);
    EXPECT_NE(Le(retorno).find("KILL000001|40|47351928000184|"), std::string::npos);
    EXPECT_NE(Le(retorno).find("||6000|"), std::string::npos) << Le(retorno);
    EXPECT_EQ(Cupons(), 1);

    // A third start finds nothing to settle: no second receipt, no second coupon.
    fs::remove(retorno);
    const Execucao terceira = Roda();
    ASSERT_EQ(terceira.codigo, 0) << terceira.saida << terceira.erros;
    EXPECT_EQ(terceira.saida.find("Recuperado"), std::string::npos) << terceira.saida;
    EXPECT_EQ(Le(pasta_ / "extrato.prn"), recibo);
    EXPECT_FALSE(fs::exists(retorno));
    EXPECT_EQ(Cupons(), 1);
}

TEST_F(RecuperacaoPrograma, KilledBeforeTheCallTheSaleIsSentOnceWithANewSessionAtTheNextStart) {
    EntregaVenda("KILL000002");
    Falha("ENTRADA");
    const Execucao morta = Roda();
    ASSERT_TRUE(morta.morto) << morta.codigo << "\n" << morta.saida << morta.erros;
    EXPECT_EQ(Cupons(), 0);
    std::vector<TextRow> cab = Consulta("select id, numerosessao from pedido where numdav = 'KILL000002'");
    ASSERT_EQ(cab.size(), 1u);
    const std::string id = Texto(cab[0][0]);
    const std::string primeira = Texto(cab[0][1]);
    ASSERT_FALSE(primeira.empty());

    const Execucao segunda = Roda();
    ASSERT_EQ(segunda.codigo, 0) << segunda.saida << segunda.erros;
    EXPECT_NE(segunda.saida.find("Pedido a reenviar: " + id + " (sessão " + primeira), std::string::npos)
        << segunda.saida;
    EXPECT_NE(segunda.saida.find("Pedido reenviado: " + id), std::string::npos) << segunda.saida;
    EXPECT_NE(segunda.saida.find("Enviado SAT do pedido: " + id), std::string::npos) << segunda.saida;
    EXPECT_EQ(Cupons(), 1);
    cab = Consulta("select chave_nfe, numerosessao from pedido where numdav = 'KILL000002'");
    EXPECT_EQ(Texto(cab[0][0]), Estado("ultimaVendaChave"));
    EXPECT_NE(Texto(cab[0][1]), primeira);
    EXPECT_NE(Le(pasta_ / "Retorno" / "47351928000184_KILL000002.txt").find("||6000|"), std::string::npos);

    const Execucao terceira = Roda();
    ASSERT_EQ(terceira.codigo, 0) << terceira.saida << terceira.erros;
    EXPECT_EQ(terceira.saida.find("reenvi"), std::string::npos) << terceira.saida;
    EXPECT_EQ(Cupons(), 1);
}

// Faults the monitor lives through without a stop: what the first run shows and leaves, and what
// the next run makes of it.
TEST_F(RecuperacaoPrograma, AnswersWithoutFieldsRefusalsAndAnUnwritableRetornoAreSettledByTheNextRun) {
    struct Caso {
        const char* nome;
        std::string falhas;  // emulator settings for the first run
        bool retornoEhArquivo;
        int saidaPrimeira;           // exit status of the first run
        std::string primeiraMostra;  // in the first run's output
        std::string segundaMostra;   // in the second run's output; empty: nothing settled
        int cupons;                  // coupons at the device in the end
        std::string retornoFinal;    // in the return file in the end
    };
    const Caso casos[] = {
        {"answer without fields", "RespostaLixo=S\nFuncoes=EnviarDadosVenda\n", false, 0,
         "Erro ao enviar SAT do pedido: ", "Pedido reenviado: ", 1, "||6000|"},
        {"refusal", "CodigoRetornoProximo=06010\n", false, 0, "Erro ao enviar SAT do pedido: ", "", 0,
         "||6010|"},
        {"Retorno is a file", "", true, 3,
         "Enviado SAT do pedido: ", "Arquivo de retorno gravado do pedido: ", 1, "||6000|"},
    };
    int numero = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TearDown();
        SetUp();
        const std::string venda = "FALHA0000" + std::to_string(++numero);
        EntregaVenda(venda);
        Emulador(caso.falhas);
        if (caso.retornoEhArquivo) Grava(pasta_ / "Retorno", "x");
        const Execucao primeira = Roda();
        EXPECT_EQ(primeira.codigo, caso.saidaPrimeira) << primeira.saida << primeira.erros;
        EXPECT_NE(primeira.saida.find(caso.primeiraMostra), std::string::npos) << primeira.saida;
        const std::string recibo = Le(pasta_ / "extrato.prn");

        Emulador("");
        if (caso.retornoEhArquivo) fs::remove(pasta_ / "Retorno");
        const Execucao segunda = Roda();
        EXPECT_EQ(segunda.codigo, 0) << segunda.saida << segunda.erros;
        if (caso.segundaMostra.empty()) {
            EXPECT_EQ(segunda.saida.find("Pedido"), std::string::npos) << segunda.saida;
        } else {
            EXPECT_NE(segunda.saida.find(caso.segundaMostra), std::string::npos) << segunda.saida;
        }
        if (caso.retornoEhArquivo) {
            EXPECT_EQ(Le(pasta_ / "extrato.prn"), recibo);  // no second receipt
        }
        EXPECT_EQ(Cupons(), caso.cupons);
        EXPECT_NE(Le(pasta_ / "Retorno" / ("47351928000184_" + venda + ".txt")).find(caso.retornoFinal),
                  std::string::npos);
        const std::vector<TextRow> cab =
            Consulta("select chave_nfe from pedido where numdav = ?", {std::string(venda)});
        ASSERT_EQ(cab.size(), 1u);
        EXPECT_EQ(Texto(cab[0][0]).size(), caso.cupons == 1 ? 44u : 0u);
    }
}

// A sale the first run left behind, as the next runs must find it: waiting (no key, no answer, no
// return file, no coupon) or settled exactly once.
TEST_F(RecuperacaoPrograma, TheSatLibraryAbortingInTheSendLeavesTheSaleWaitingAndTheNextRunSendsItOnce) {
    // The abort is expected: no core file for it.
    rlimit nucleo{};
    getrlimit(RLIMIT_CORE, &nucleo);
    const rlimit semNucleo{0, nucleo.rlim_max};
    setrlimit(RLIMIT_CORE, &semNucleo);
    EntregaVenda("ABORT00001");
    Emulador("Abortar=S\nFuncoes=EnviarDadosVenda\n");
    const Execucao abortada = Roda();
    setrlimit(RLIMIT_CORE, &nucleo);
    ASSERT_TRUE(abortada.abortado) << abortada.codigo << "\n" << abortada.saida << abortada.erros;
    EXPECT_NE(abortada.saida.find("Gerado SAT do pedido: "), std::string::npos) << abortada.saida;
    EXPECT_EQ(abortada.saida.find("Enviado SAT"), std::string::npos) << abortada.saida;
    EXPECT_EQ(Cupons(), 0);
    std::vector<TextRow> cab =
        Consulta("select id, numerosessao, chave_nfe from pedido where numdav = 'ABORT00001'");
    ASSERT_EQ(cab.size(), 1u);
    const std::string id = Texto(cab[0][0]);
    const std::string primeira = Texto(cab[0][1]);
    ASSERT_FALSE(primeira.empty());
    EXPECT_EQ(Texto(cab[0][2]), "");
    EXPECT_EQ(Texto(Consulta("select count(*) from pedido_sat where idpedido = ?",
                             {std::int64_t{std::stoll(id)}})[0][0]),
              "1");
    const fs::path retorno = pasta_ / "Retorno" / "47351928000184_ABORT00001.txt";
    EXPECT_FALSE(fs::exists(retorno));
    EXPECT_EQ(Le(pasta_ / "extrato.prn"), "");

    Emulador("");
    const Execucao segunda = Roda();
    ASSERT_EQ(segunda.codigo, 0) << segunda.saida << segunda.erros;
    EXPECT_NE(segunda.saida.find("Pedido a reenviar: " + id + " (sessão " + primeira), std::string::npos)
        << segunda.saida;
    EXPECT_NE(segunda.saida.find("Pedido reenviado: " + id), std::string::npos) << segunda.saida;
    EXPECT_NE(segunda.saida.find("Enviado SAT do pedido: " + id), std::string::npos) << segunda.saida;
    EXPECT_EQ(Cupons(), 1);
    const std::string chave = Estado("ultimaVendaChave");
    cab = Consulta("select chave_nfe from pedido where numdav = 'ABORT00001'");
    EXPECT_EQ(Texto(cab[0][0]), chave);
    EXPECT_EQ(Texto(Consulta("select count(*) from nfe_xml where chave = ?", {chave})[0][0]), "1");
    EXPECT_EQ(Texto(Consulta("select count(*) from pedido_sat where idpedido = ?",
                             {std::int64_t{std::stoll(id)}})[0][0]),
              "0");
    EXPECT_NE(Le(retorno).find("||6000|"), std::string::npos) << Le(retorno);
    const std::string recibo = Le(pasta_ / "extrato.prn");
    EXPECT_GT(recibo.size(), 200u);

    const Execucao terceira = Roda();
    ASSERT_EQ(terceira.codigo, 0) << terceira.saida << terceira.erros;
    EXPECT_EQ(terceira.saida.find("Pedido"), std::string::npos) << terceira.saida;
    EXPECT_EQ(Le(pasta_ / "extrato.prn"), recibo);
    EXPECT_EQ(Cupons(), 1);
}

// The folders the SAT component keeps its XML copies in, not writable: a regular file where the
// folder should be. Without `SAT` the copy of the sale to send fails before the device sees it;
// without `SAT/CFeVenda` the copy of the authorised coupon fails after the device issued it. Either
// way the run stops with the sale still waiting (no key, no answer, no receipt, no return file),
// and once the folder is back the next run issues it exactly once.
TEST_F(RecuperacaoPrograma, SatFoldersThatCannotBeWrittenLeaveTheSaleWaitingUntilTheyAreBack) {
    struct Caso {
        fs::path arquivo;        // below the program's folder, a file where a folder should be
        std::string erro;        // on standard error in the first run
        int cuponsPrimeira;      // coupons at the device after the first run
        std::string segunda[2];  // in the second run's output, after "<id>"
    };
    const Caso casos[] = {
        {"SAT", "SAT/Envio/ (", 0, {" (sessão ", "Pedido reenviado: "}},
        {fs::path("SAT") / "CFeVenda", "SAT/CFeVenda/ (", 1, {" (chave ", "Recuperado o pedido: "}},
    };
    int numero = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.arquivo.string());
        TearDown();
        SetUp();
        const std::string venda = "PASTA0000" + std::to_string(++numero);
        EntregaVenda(venda);
        fs::create_directories((pasta_ / caso.arquivo).parent_path());
        Grava(pasta_ / caso.arquivo, "x");
        const Execucao primeira = Roda();
        EXPECT_EQ(primeira.codigo, 3) << primeira.saida << primeira.erros;
        EXPECT_NE(primeira.erros.find("Não foi possível criar a pasta: "), std::string::npos)
            << primeira.erros;
        EXPECT_NE(primeira.erros.find(caso.erro), std::string::npos) << primeira.erros;
        EXPECT_EQ(primeira.saida.find("Enviado SAT"), std::string::npos) << primeira.saida;
        EXPECT_EQ(Cupons(), caso.cuponsPrimeira);
        const fs::path retorno = pasta_ / "Retorno" / ("47351928000184_" + venda + ".txt");
        EXPECT_FALSE(fs::exists(retorno));
        EXPECT_EQ(Le(pasta_ / "extrato.prn"), "");
        std::vector<TextRow> cab = Consulta("select id, chave_nfe from pedido where numdav = ?", {venda});
        ASSERT_EQ(cab.size(), 1u);
        const std::string id = Texto(cab[0][0]);
        EXPECT_EQ(Texto(cab[0][1]), "");
        EXPECT_EQ(Texto(Consulta("select count(*) from nfe_xml")[0][0]), "0");

        fs::remove(pasta_ / caso.arquivo);
        fs::create_directories(pasta_ / "SAT");
        const Execucao segunda = Roda();
        EXPECT_EQ(segunda.codigo, 0) << segunda.saida << segunda.erros;
        const std::string primeiraLinha =
            caso.cuponsPrimeira == 1 ? "Recuperado o pedido: " : "Pedido a reenviar: ";
        EXPECT_NE(segunda.saida.find(primeiraLinha + id + caso.segunda[0]), std::string::npos)
            << segunda.saida;
        EXPECT_NE(segunda.saida.find(caso.segunda[1] + id), std::string::npos) << segunda.saida;
        EXPECT_EQ(Cupons(), 1);
        const std::string chave = Estado("ultimaVendaChave");
        cab = Consulta("select chave_nfe from pedido where numdav = ?", {venda});
        EXPECT_EQ(Texto(cab[0][0]), chave);
        EXPECT_EQ(Texto(Consulta("select count(*) from nfe_xml where chave = ?", {chave})[0][0]), "1");
        EXPECT_NE(Le(retorno).find("||6000|"), std::string::npos) << Le(retorno);
        EXPECT_TRUE(fs::is_directory(pasta_ / "SAT" / "CFeVenda"));
        const std::string recibo = Le(pasta_ / "extrato.prn");
        EXPECT_GT(recibo.size(), 200u);

        const Execucao terceira = Roda();
        EXPECT_EQ(terceira.codigo, 0) << terceira.saida << terceira.erros;
        EXPECT_EQ(terceira.saida.find("Pedido"), std::string::npos) << terceira.saida;
        EXPECT_EQ(Le(pasta_ / "extrato.prn"), recibo);
        EXPECT_EQ(Cupons(), 1);
    }
}

}  // namespace
