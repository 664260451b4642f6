// monitor-sat with its window, run as a child process on the offscreen platform:
// it starts the window (not the run without one) and ends cleanly on SIGTERM.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/monitor/core/MonitorFixture.h"

extern char** environ;

namespace {

// The program's standard output through a pipe, read as it comes.
class Filho {
  public:
    Filho(const std::filesystem::path& programa, const std::vector<std::string>& ambiente) {
        int canos[2];
        if (pipe(canos) != 0) return;
        posix_spawn_file_actions_t acoes;
        posix_spawn_file_actions_init(&acoes);
        posix_spawn_file_actions_adddup2(&acoes, canos[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&acoes, canos[0]);
        posix_spawn_file_actions_addclose(&acoes, canos[1]);
        std::vector<std::string> texto(ambiente);
        std::vector<char*> env;
        for (auto& par : texto) env.push_back(par.data());
        env.push_back(nullptr);
        std::string nome = programa.string();
        char* argv[] = {nome.data(), nullptr};
        if (posix_spawn(&pid_, nome.c_str(), &acoes, nullptr, argv, env.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&acoes);
        close(canos[1]);
        saida_ = canos[0];
    }
    ~Filho() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (saida_ >= 0) close(saida_);
    }
    Filho(const Filho&) = delete;
    Filho& operator=(const Filho&) = delete;

    // Reads until `trecho` has come or the output ends; false after a minute without it.
    bool Espera(const std::string& trecho) {
        while (lido_.find(trecho) == std::string::npos) {
            if (!Le()) return false;
        }
        return true;
    }
    // Reads to the end of the output, which the program closes when it ends; its exit status,
    // -1 when it did not end within a minute of silence or did not exit normally.
    int Termina() {
        while (Le()) {
        }
        return fim_;
    }
    void Sinal(int sinal) const { kill(pid_, sinal); }
    const std::string& Lido() const { return lido_; }
    bool Iniciou() const { return pid_ > 0; }

  private:
    bool Le() {
        pollfd espera{saida_, POLLIN, 0};
        if (poll(&espera, 1, 60000) <= 0) return false;
        char bloco[512];
        const ssize_t n = read(saida_, bloco, sizeof bloco);
        if (n <= 0) {
            // End of output: the program closed it at its end; reap it.
            int estado = 0;
            if (pid_ > 0 && waitpid(pid_, &estado, 0) == pid_) {
                fim_ = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
                pid_ = -1;
            }
            return false;
        }
        lido_.append(bloco, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int saida_ = -1;
    int fim_ = -1;
    std::string lido_;
};

class ProgramaComJanela : public MonitorTest {
  protected:
    // The environment of a desktop session with no X or Wayland display: Qt is told its platform.
    std::vector<std::string> Ambiente() const {
        std::vector<std::string> ambiente;
        for (char** var = environ; *var != nullptr; ++var) {
            const std::string par(*var);
            if (par.rfind("DISPLAY=", 0) == 0 || par.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
                par.rfind("QT_QPA_PLATFORM=", 0) == 0)
                continue;
            ambiente.push_back(par);
        }
        ambiente.push_back("QT_QPA_PLATFORM=offscreen");
        return ambiente;
    }
};

TEST_F(ProgramaComJanela, OpensTheWindowAndEndsOnAStopRequest) {
    const auto programa = pasta_ / "monitor-sat";
    std::filesystem::copy_file(MONITOR_SAT_EXE, programa);
    Filho filho(programa, Ambiente());
    ASSERT_TRUE(filho.Iniciou());
    ASSERT_TRUE(filho.Espera("Banco de dados aberto: " + database_->Path() + "\n")) << filho.Lido();
    filho.Sinal(SIGTERM);
    EXPECT_EQ(filho.Termina(), 0);
    // The start-up wrote on the window, not on standard output as the run without a window does.
    EXPECT_EQ(filho.Lido(), "Banco de dados aberto: " + database_->Path() + "\n");
}

}  // namespace
