#pragma once
// monitor-sat --headless --once in a folder of its own, on a demo database with the SAT emulator
// (its fault settings in sat-emulador.ini), the sample sale under a sale number of the test's, and
// the database read through a connection of the test's own between the runs.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/EmitidaUmaVez.h"
#include "tests/support/EscritasNaPasta.h"
#include "tests/support/SqlSession.h"
#include "tests/support/TestDatabase.h"

extern char** environ;

namespace programa {

namespace fs = std::filesystem;

inline std::string Le(const fs::path& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void Grava(const fs::path& arquivo, const std::string& texto) {
    std::ofstream(arquivo, std::ios::binary) << texto;
}

struct Execucao {
    bool morto = false;     // ended by SIGKILL
    bool abortado = false;  // ended by SIGABRT
    int codigo = -1;        // exit code when it exited
    std::string saida;
    std::string erros;
    // The files this run wrote into Retorno, each with how many times; only when Retorno was a
    // folder as the run began.
    bool retornoVigiado = false;
    std::map<std::string, int> escritasNoRetorno;
};

class RecuperacaoPrograma : public ::testing::Test, protected EmitidaUmaVez {
  protected:
    void SetUp() override {
        dbtools::CreateOptions opcoes;
        opcoes.demo = true;
        opcoes.satLibrary = SAT_EMULADOR_LIB;
        opcoes.printerPort = "extrato.prn";
        database_ = std::make_unique<TestDatabase>(opcoes);
        pasta_ = database_->Folder() / "programa";
        fs::create_directories(pasta_ / "txt");
        // There from the start, so that every run's writes into it are seen.
        fs::create_directories(pasta_ / "Retorno");
        programa_ = pasta_ / "monitor-sat";
        fs::copy_file(MONITOR_SAT_EXE, programa_);
        Grava(pasta_ / "config.ini", "[DADOS]\r\nPATH=" + database_->Path() + "\r\nUSUARIO=SYSDBA\r\nSENHA=" +
                                         TestDatabase::ServerPassword() + "\r\n");
        Grava(pasta_ / "ArqVerifica.ini", "[PAFECF]\r\nCAIXA=001\r\n[GERAL]\r\nDECIMAIS=2\r\n");
        const char* fontes = std::getenv("PROJECT_SOURCE_DIR");
        ASSERT_NE(fontes, nullptr) << "PROJECT_SOURCE_DIR is set by ctest; run the test through ctest";
        const std::string demo = Le(fs::path(fontes) / "tools" / "db" / "demo.sql");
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

    // The monitor, one cycle, in its own folder; with `pararEm`, killed at that kill point;
    // `argumentos` in place of the cycle's.
    Execucao Roda(const std::string& pararEm = {},
                  const std::vector<std::string>& argumentos = {"--headless", "--once"}) {
        posix_spawn_file_actions_t acoes;
        posix_spawn_file_actions_init(&acoes);
        posix_spawn_file_actions_addchdir_np(&acoes, pasta_.c_str());
        const fs::path saida = database_->Folder() / "saida.txt";
        const fs::path erros = database_->Folder() / "erros.txt";
        posix_spawn_file_actions_addopen(&acoes, STDOUT_FILENO, saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&acoes, STDERR_FILENO, erros.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        std::vector<std::string> palavras{programa_.string()};
        palavras.insert(palavras.end(), argumentos.begin(), argumentos.end());
        std::vector<char*> argv;
        for (std::string& p : palavras) argv.push_back(p.data());
        argv.push_back(nullptr);
        Execucao e;
        std::optional<EscritasNaPasta> escritas;
        if (fs::is_directory(pasta_ / "Retorno")) escritas.emplace(pasta_ / "Retorno");
        pid_t pid = 0;
        if (!pararEm.empty()) setenv("MONITOR_SAT_PARAR_EM", pararEm.c_str(), 1);
        const int erro = posix_spawn(&pid, programa_.c_str(), &acoes, nullptr, argv.data(), environ);
        unsetenv("MONITOR_SAT_PARAR_EM");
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
        if (escritas) {
            e.retornoVigiado = true;
            e.escritasNoRetorno = escritas->Todas();
        }
        return e;
    }

    // How many times a run wrote a sale's return file (a rewrite with the same bytes counts).
    int EscritasDoRetorno(const Execucao& execucao, const std::string& numDav) {
        EXPECT_TRUE(execucao.retornoVigiado) << "Retorno was not a folder as the run began";
        const auto i = execucao.escritasNoRetorno.find(ArquivoDeRetorno(numDav).filename().string());
        return i == execucao.escritasNoRetorno.end() ? 0 : i->second;
    }

    // Read through a connection of its own, closed again before the next run.
    std::vector<TextRow> Consulta(const std::string& sql, const std::vector<db::Value>& valores = {}) {
        SqlSession sessao(database_->Path(), TestDatabase::ServerPassword());
        return sessao.Query(sql, valores);
    }
    static std::string Texto(const std::optional<std::string>& valor) { return valor.value_or(""); }
    // The run after a stop that kept the device from authorising sale `id`: the
    // recovery drops its `sessao` and the cycle sends it again, authorised.
    void EsperaReenviadaComNovaSessao(const Execucao& execucao, const std::string& id,
                                      const std::string& sessao) {
        ASSERT_EQ(execucao.codigo, 0) << execucao.saida << execucao.erros;
        EXPECT_NE(execucao.saida.find("Pedido a reenviar: " + id + " (sessão " + sessao), std::string::npos)
            << execucao.saida;
        EXPECT_NE(execucao.saida.find("Pedido reenviado: " + id), std::string::npos) << execucao.saida;
        EXPECT_NE(execucao.saida.find("Enviado SAT do pedido: " + id), std::string::npos) << execucao.saida;
    }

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

    // What EmitidaUmaVez reads, and one more run that settles nothing.
    std::string ChaveDoPedido(const std::string& numDav) override {
        const std::vector<TextRow> cab = Consulta("select chave_nfe from pedido where numdav = ?", {numDav});
        return cab.size() == 1 ? Texto(cab[0][0]) : std::string();
    }
    std::string VersaoDaResposta(const std::string& chave) override {
        const std::vector<TextRow> r =
            Consulta("select rdb$record_version from nfe_xml where chave = ?", {chave});
        return r.size() == 1 ? Texto(r[0][0]) : std::string();
    }
    fs::path ArquivoDeRetorno(const std::string& numDav) override {
        return pasta_ / "Retorno" / ("47351928000184_" + numDav + ".txt");
    }
    std::string Recibos() override { return Le(pasta_ / "extrato.prn"); }
    int CuponsNoSat() override { return Cupons(); }
    void RodaDeNovo() override {
        const Execucao outra = Roda();
        EXPECT_EQ(outra.codigo, 0) << outra.saida << outra.erros;
        for (const char* trecho : {"Pedido", "Recuperado", "Arquivo de retorno", "Importação"})
            EXPECT_EQ(outra.saida.find(trecho), std::string::npos) << outra.saida;
        EXPECT_TRUE(outra.retornoVigiado);
        EXPECT_TRUE(outra.escritasNoRetorno.empty()) << ::testing::PrintToString(outra.escritasNoRetorno);
    }

    std::unique_ptr<TestDatabase> database_;
    fs::path pasta_;
    fs::path programa_;
    fs::path emulador_;
    std::string iniBase_;
};

}  // namespace programa
