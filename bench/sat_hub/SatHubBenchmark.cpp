// One call of the SAT library through the hub (libsat-rede.so -> HTTP on
// loopback -> sat-hub -> the emulator) against the same call on the emulator
// loaded directly, the yardstick. Both through the project's SAT binding, in
// one process: the hub runs in a thread of its own here.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "bench/support/BenchCheck.h"
#include "bench/support/Medianas.h"
#include "sat/device/FiscalSAT.h"
#include "sat/device/FiscalSATClass.h"
#include "tools/sat-hub/DispositivoSAT.h"
#include "tools/sat-hub/ServidorHub.h"

namespace {

namespace fs = std::filesystem;

// The emulator's settings, the hub and the library's settings for the whole run; removed at exit.
class AmbienteHub {
  public:
    // The order matters: the emulator's settings and SAT_EMULADOR_INI come first, then the hub is
    // started and serves on its own thread, and only then is sat-rede.ini written with the hub's
    // port and SAT_REDE_INI set. The two libraries are loaded last, after both environment
    // variables are in place.
    AmbienteHub() {
        pasta_ = fs::temp_directory_path() / ("bench-sat-hub-" + std::to_string(std::random_device{}()));
        fs::create_directories(pasta_);
        std::ofstream(pasta_ / "emulador.ini")
            << "[CONTRIBUINTE]\nCNPJ=61754786000127\nIE=111111111111\nIM=123123\ncRegTrib=3\n"
               "CNPJSoftwareHouse=11222333000181\nsignAC=AssinaturaDeTesteDoAplicativoComercial\n"
               "[SAT]\nArquivoEstado="
            << (pasta_ / "estado.txt").string() << "\nSessoesGuardadas=10\n";
        setenv("SAT_EMULADOR_INI", (pasta_ / "emulador.ini").c_str(), 1);
        std::ifstream venda(SAT_VENDA_XML);
        venda_.assign(std::istreambuf_iterator<char>(venda), std::istreambuf_iterator<char>());
        BenchCheck(!venda_.empty(), "the sale XML " SAT_VENDA_XML " is readable");

        // Port 0 is asked for here; the port actually used is read back with Porta() after Liga
        // and written into the library's URL.
        config_.porta = 0;
        config_.biblioteca = SAT_EMULADOR_LIB;
        config_.codigoAtivacao = "12345678";
        config_.arquivoSessoes = pasta_ / "sessoes.txt";
        dispositivo_ =
            std::make_unique<sathub::DispositivoSAT>(config_.biblioteca, false, config_.codigoAtivacao);
        servidor_ = std::make_unique<sathub::ServidorHub>(config_, *dispositivo_, log_);
        servidor_->Liga();
        // Serve runs on atendimento_ for the whole run, while the benchmark threads call in
        // through loopback HTTP.
        atendimento_ = std::thread([this] { servidor_->Serve(); });
        std::ofstream(pasta_ / "sat-rede.ini")
            << "[HUB]\nURL=http://127.0.0.1:" << servidor_->Porta() << "\nCAIXA=001\n";
        setenv("SAT_REDE_INI", (pasta_ / "sat-rede.ini").c_str(), 1);

        direto_ = Carrega(SAT_EMULADOR_LIB);
        rede_ = Carrega(SAT_REDE_LIB);
    }
    // Para comes before join so that Serve can return and the join can end; the folder is removed
    // last and its errors are ignored.
    ~AmbienteHub() {
        servidor_->Para();
        atendimento_.join();
        std::error_code ignorado;
        fs::remove_all(pasta_, ignorado);
    }

    sat::TFiscalSATClass& Direto() { return direto_->SAT(); }
    sat::TFiscalSATClass& Rede() { return rede_->SAT(); }
    const std::string& Venda() const { return venda_; }
    // Both paths draw from this one counter, so each call gets a fresh session number, from 1 to
    // 999998 and then back to 1 (999998 % 999998 + 1 = 1).
    int ProximaSessao() { return sessao_ = sessao_ % 999998 + 1; }

  private:
    // Both bindings use the dynamic cdecl model and are marked initialised directly, with no
    // separate activation call.
    static std::unique_ptr<sat::TFiscalSAT> Carrega(const char* biblioteca) {
        auto sat = std::make_unique<sat::TFiscalSAT>();
        sat->SetModelo(sat::TFiscalSATModelo::satDinamico_cdecl);
        sat->SetNomeDLL(biblioteca);
        sat->SetInicializado(true);
        return sat;
    }

    fs::path pasta_;
    std::string venda_;
    sathub::ConfigHub config_;
    std::ostringstream log_;
    std::unique_ptr<sathub::DispositivoSAT> dispositivo_;
    std::unique_ptr<sathub::ServidorHub> servidor_;
    std::thread atendimento_;
    std::unique_ptr<sat::TFiscalSAT> direto_;
    std::unique_ptr<sat::TFiscalSAT> rede_;
    int sessao_ = 0;
};

// Built on the first benchmark call and destroyed at program exit, so the hub and both libraries
// are shared by every benchmark in the run.
AmbienteHub& Ambiente() {
    static AmbienteHub ambiente;
    return ambiente;
}

// Looks for the code between pipes, for example "|08000|", so that a code appearing elsewhere in
// the answer does not match.
bool Codigo(const std::string& resposta, const char* codigo) {
    return resposta.find(std::string("|") + codigo + "|") != std::string::npos;
}

// PeloHub picks the hub binding or the direct one; both use the same environment, emulator state
// and session counter.
template <bool PeloHub>
void BM_ConsultarSAT(benchmark::State& state) {
    AmbienteHub& a = Ambiente();
    sat::TFiscalSATClass& sat = PeloHub ? a.Rede() : a.Direto();
    // This first call is untimed; it warms the path and checks the answer before the loop.
    std::string resposta = sat.ConsultarSAT(a.ProximaSessao());
    BenchCheck(Codigo(resposta, "08000"), "ConsultarSAT answers 08000: " + resposta);
    for (auto _ : state) resposta = sat.ConsultarSAT(a.ProximaSessao());
    BenchCheck(Codigo(resposta, "08000"), "the last ConsultarSAT answered 08000: " + resposta);
    state.SetLabel(PeloHub ? "pelo hub" : "biblioteca direta");
}

template <bool PeloHub>
void BM_EnviarDadosVenda(benchmark::State& state) {
    AmbienteHub& a = Ambiente();
    sat::TFiscalSATClass& sat = PeloHub ? a.Rede() : a.Direto();
    // The answer is cut to 200 characters in the message, because an authorised sale answer is
    // long.
    std::string resposta = sat.EnviarDadosVenda(a.ProximaSessao(), "12345678", a.Venda());
    BenchCheck(Codigo(resposta, "06000"), "EnviarDadosVenda answers 06000: " + resposta.substr(0, 200));
    for (auto _ : state) resposta = sat.EnviarDadosVenda(a.ProximaSessao(), "12345678", a.Venda());
    BenchCheck(Codigo(resposta, "06000"), "the last sale answered 06000: " + resposta.substr(0, 200));
    state.SetLabel(PeloHub ? "pelo hub" : "biblioteca direta");
}

// The explicit names stand in for the template arguments, so that each direct result sits beside
// its hub result.
BENCHMARK(BM_ConsultarSAT<false>)->Name("ConsultarSAT/direto")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConsultarSAT<true>)->Name("ConsultarSAT/hub")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnviarDadosVenda<false>)->Name("EnviarDadosVenda/direto")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnviarDadosVenda<true>)->Name("EnviarDadosVenda/hub")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RodaBenchmarks(argc, argv);
}
