// Two monitors started for terminal 001 of one database, as the service and the autostart window
// could be: real processes on the demo database. The second one stays away from the terminal's
// sales while the first runs, and takes the terminal over once the first is gone.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "tests/monitor/headless/RecuperacaoPrograma.h"

namespace {

using programa::Execucao;
using programa::Le;
using programa::RecuperacaoPrograma;
namespace fs = std::filesystem;

// `monitor-sat --headless` running in the background in `pasta`; its standard output comes through
// a pipe, read line by line.
class MonitorRodando {
  public:
    MonitorRodando(const fs::path& programa, const fs::path& pasta) {
        int canal[2];
        if (pipe2(canal, O_CLOEXEC) != 0) throw std::runtime_error("pipe2");
        posix_spawn_file_actions_t acoes;
        posix_spawn_file_actions_init(&acoes);
        posix_spawn_file_actions_addchdir_np(&acoes, pasta.c_str());
        posix_spawn_file_actions_adddup2(&acoes, canal[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&acoes, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::string caminho = programa.string();
        std::string opcao = "--headless";
        char* argv[] = {caminho.data(), opcao.data(), nullptr};
        const int erro = posix_spawn(&pid_, caminho.c_str(), &acoes, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&acoes);
        close(canal[1]);
        if (erro != 0) {
            close(canal[0]);
            throw std::runtime_error("monitor-sat did not start");
        }
        saida_ = fdopen(canal[0], "r");
    }
    ~MonitorRodando() {
        Termina(SIGKILL);
        if (saida_ != nullptr) fclose(saida_);
    }
    MonitorRodando(const MonitorRodando&) = delete;
    MonitorRodando& operator=(const MonitorRodando&) = delete;

    // Reads its output until a line holds `trecho`; false when the output ended first.
    bool EsperaLinha(const std::string& trecho) {
        char* linha = nullptr;
        std::size_t tamanho = 0;
        bool achou = false;
        while (!achou && getline(&linha, &tamanho, saida_) > 0) {
            lido_ += linha;
            achou = std::string(linha).find(trecho) != std::string::npos;
        }
        free(linha);
        return achou;
    }
    void Termina(int sinal) {
        if (pid_ <= 0) return;
        kill(pid_, sinal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
    }
    const std::string& Lido() const { return lido_; }

  private:
    pid_t pid_ = 0;
    FILE* saida_ = nullptr;
    std::string lido_;
};

TEST_F(RecuperacaoPrograma, ASecondMonitorForTheTerminalRefusesAndTakesOverOnceTheFirstIsGone) {
    for (const int sinal : {SIGTERM, SIGKILL}) {
        const std::string numero = sinal == SIGTERM ? "DOIS000001" : "DOIS000002";
        SCOPED_TRACE(numero);
        auto primeiro = std::make_unique<MonitorRodando>(programa_, pasta_);
        // The terminal is taken before the SAT is set up; its first cycle is a minute away.
        ASSERT_TRUE(primeiro->EsperaLinha("SAT Inicializado")) << primeiro->Lido();
        EntregaVenda(numero);

        const Execucao recusada = Roda();
        EXPECT_EQ(recusada.codigo, 4) << recusada.saida << recusada.erros;
        EXPECT_NE(recusada.saida.find("O caixa 001 da empresa 1 já está com outro monitor SAT desde "),
                  std::string::npos)
            << recusada.saida;
        EXPECT_NE(recusada.saida.find("Caixa 001 em uso por outro monitor SAT"), std::string::npos)
            << recusada.saida;
        EXPECT_EQ(recusada.saida.find("SAT Inicializado"), std::string::npos) << recusada.saida;
        EXPECT_TRUE(fs::exists(pasta_ / "txt" / (numero + ".txt")));
        EXPECT_TRUE(Consulta("select id from pedido where numdav = ?", {numero}).empty());
        EXPECT_TRUE(recusada.escritasNoRetorno.empty());

        primeiro->Termina(sinal);
        const Execucao assume = Roda();
        ASSERT_EQ(assume.codigo, 0) << assume.saida << assume.erros;
        EXPECT_NE(assume.saida.find("Enviado SAT do pedido: "), std::string::npos) << assume.saida;
        EXPECT_FALSE(fs::exists(pasta_ / "txt" / (numero + ".txt")));
        EXPECT_NE(Le(ArquivoDeRetorno(numero)).find("||6000|"), std::string::npos);
        EXPECT_EQ(EscritasDoRetorno(assume, numero), 1);
    }
}

// The technician's reprint: the receipt of an issued sale again, from the answer kept in the
// database, beside the terminal's running monitor; nothing else is done. A sale without a coupon
// has none to reprint.
TEST_F(RecuperacaoPrograma, TheTechnicianReprintsAReceiptBesideTheRunningMonitor) {
    EntregaVenda("REIMP00001");
    const Execucao emitida = Roda();
    ASSERT_EQ(emitida.codigo, 0) << emitida.saida << emitida.erros;
    const std::string chave = ChaveDoPedido("REIMP00001");
    ASSERT_EQ(chave.size(), 44u);
    const std::string recibo = Recibos();
    ASSERT_GT(recibo.size(), 200u);
    const fs::path retorno = ArquivoDeRetorno("REIMP00001");
    const std::string relato = Le(retorno);

    MonitorRodando monitor(programa_, pasta_);
    ASSERT_TRUE(monitor.EsperaLinha("SAT Inicializado")) << monitor.Lido();
    const Execucao reimpressa = Roda({}, {"--reimprimir", "REIMP00001"});
    EXPECT_EQ(reimpressa.codigo, 0) << reimpressa.saida << reimpressa.erros;
    EXPECT_NE(reimpressa.saida.find("Extrato reimpresso do pedido: "), std::string::npos) << reimpressa.saida;
    EXPECT_NE(reimpressa.saida.find("chave " + chave), std::string::npos) << reimpressa.saida;
    EXPECT_EQ(Recibos(), recibo + recibo);
    EXPECT_EQ(Cupons(), 1);
    EXPECT_EQ(Le(retorno), relato);
    EXPECT_TRUE(reimpressa.escritasNoRetorno.empty());

    const Execucao semCupom = Roda({}, {"--reimprimir", "NAOEXISTE1"});
    EXPECT_EQ(semCupom.codigo, 7) << semCupom.saida << semCupom.erros;
    EXPECT_NE(semCupom.erros.find("O pedido número NAOEXISTE1 do caixa 001"), std::string::npos)
        << semCupom.erros;
    EXPECT_EQ(Recibos(), recibo + recibo);
}

}  // namespace
