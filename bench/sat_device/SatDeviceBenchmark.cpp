// One 20-item sale through the SAT component and the project's emulator,
// split into the emulator's own time (its EnviarDadosVenda called directly:
// validation, key, signature, state file) and the component's time (XML,
// session, log, answer parsing, Base64 and reading the coupon back).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "bench/support/BenchCheck.h"
#include "bench/support/Medianas.h"
#include "platform/dynlib/DynamicLibrary.h"
#include "sat/cfe/CFe.h"
#include "sat/device/FiscalSAT.h"
#include "tests/support/VendaExemplo.h"

namespace {

namespace fs = std::filesystem;

constexpr int kItens = 20;

// A private emulator state folder for the whole run, removed at exit.
class AmbienteEmulador {
  public:
    AmbienteEmulador() {
        std::random_device semente;
        pasta_ = fs::temp_directory_path() / ("bench-sat-device-" + std::to_string(semente()));
        fs::create_directories(pasta_);
        std::ofstream(pasta_ / "emulador.ini")
            << "[CONTRIBUINTE]\r\nCNPJ=11222333000181\r\nCNPJSoftwareHouse=11444777000161\r\nsignAC="
            << std::string(344, 'A') << "\r\n[SAT]\r\nArquivoEstado=" << (pasta_ / "estado.txt").string()
            << "\r\n";
        setenv("SAT_EMULADOR_INI", (pasta_ / "emulador.ini").c_str(), 1);
    }
    ~AmbienteEmulador() {
        std::error_code ignorado;
        fs::remove_all(pasta_, ignorado);
    }

  private:
    fs::path pasta_;
};

AmbienteEmulador& Ambiente() {
    static AmbienteEmulador ambiente;
    return ambiente;
}

void Configurar(sat::TFiscalSAT& fiscal) {
    fiscal.SetModelo(sat::TFiscalSATModelo::satDinamico_cdecl);
    fiscal.SetNomeDLL(SAT_EMULADOR_LIB);
    fiscal.OnGetcodigoDeAtivacao = [](std::string& chave) { chave = "12345678"; };
    fiscal.OnGetsignAC = [](std::string& chave) { chave = std::string(344, 'A'); };
    fiscal.Config().ide_CNPJ = "11444777000161";
    fiscal.Config().emit_CNPJ = "11222333000181";
    fiscal.Config().emit_IE = "111111111111";
    fiscal.Config().ide_numeroCaixa = 1;
    fiscal.SetInicializado(true);
}

void Vender(sat::TFiscalSAT& fiscal) {
    fiscal.InicializaCFe();
    PreencherVendaExemplo(fiscal.CFe(), kItens);
    fiscal.EnviarDadosVenda();
    BenchCheck(fiscal.Resposta().codigoDeRetorno == 6000 &&
                   fiscal.CFe().Det.Count() == static_cast<std::size_t>(kItens),
               "the emulator answered 06000 with the " + std::to_string(kItens) +
                   "-item coupon: " + fiscal.RespostaComando());
}

// Component and emulator together: what the monitor waits for per sale.
void BM_VendaCompleta(benchmark::State& state) {
    Ambiente();
    sat::TFiscalSAT fiscal;
    Configurar(fiscal);
    Vender(fiscal);  // the emulator creates its test certificate once
    for (auto _ : state) Vender(fiscal);
    state.SetLabel("20 itens, componente + emulador");
}

// The emulator alone: its EnviarDadosVenda called straight through the loaded library.
void BM_EmuladorSozinho(benchmark::State& state) {
    Ambiente();
    sat::TFiscalSAT fiscal;
    Configurar(fiscal);
    fiscal.InicializaCFe();
    PreencherVendaExemplo(fiscal.CFe(), kItens);
    const std::string xml = fiscal.CFe().GerarXML(true);

    platform::DynamicLibrary biblioteca;
    if (!biblioteca.Load(SAT_EMULADOR_LIB)) throw std::runtime_error(biblioteca.LastError());
    using Enviar = char* (*)(int, char*, char*);
    const auto enviar = reinterpret_cast<Enviar>(biblioteca.Symbol("EnviarDadosVenda"));
    int sessao = 1;
    std::string codigo = "12345678";
    std::string dados = xml;
    const auto aceita = [](const char* resposta) {
        return resposta != nullptr && std::string(resposta).find("|06000|") != std::string::npos;
    };
    BenchCheck(aceita(enviar(sessao++, codigo.data(), dados.data())),
               "the emulator answers 06000");  // warm-up
    const char* resposta = nullptr;
    for (auto _ : state) {
        resposta = enviar(sessao++, codigo.data(), dados.data());
        benchmark::DoNotOptimize(resposta);
    }
    BenchCheck(aceita(resposta), "the emulator answered 06000 to the last sale");
    state.SetLabel("20 itens, so a biblioteca");
}

// The component alone: the same sale answered by a recorded emulator answer
// through OnEnviarDadosVenda, so only XML, session, log, parsing and decoding run.
void BM_ComponenteSozinho(benchmark::State& state) {
    Ambiente();
    sat::TFiscalSAT fiscal;
    Configurar(fiscal);
    Vender(fiscal);
    const std::string gravada = fiscal.RespostaComando();
    fiscal.OnEnviarDadosVenda = [&gravada](const std::string&, std::string& resposta) { resposta = gravada; };
    for (auto _ : state) Vender(fiscal);
    state.SetLabel("20 itens, so o componente");
}

// The component's parts: the sale XML, and decoding the authorised answer.
void BM_GerarXMLVenda(benchmark::State& state) {
    Ambiente();
    sat::TFiscalSAT fiscal;
    fiscal.Config().emit_CNPJ = "11222333000181";
    fiscal.InicializaCFe();
    PreencherVendaExemplo(fiscal.CFe(), kItens);
    BenchCheck(fiscal.CFe().GerarXML(true).find("<det nItem=\"" + std::to_string(kItens) + "\"") !=
                   std::string::npos,
               "the sale XML has its last item");
    for (auto _ : state) benchmark::DoNotOptimize(fiscal.CFe().GerarXML(true));
}

void BM_DecodificarRetorno6000(benchmark::State& state) {
    Ambiente();
    sat::TFiscalSAT fiscal;
    Configurar(fiscal);
    Vender(fiscal);
    const std::string gravada = fiscal.RespostaComando();
    for (auto _ : state) {
        fiscal.Resposta().CarregarRetorno(gravada);
        fiscal.DecodificaRetorno6000();
    }
    BenchCheck(fiscal.CFe().Det.Count() == static_cast<std::size_t>(kItens),
               "the decoded coupon has its items");
}

BENCHMARK(BM_VendaCompleta)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmuladorSozinho)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComponenteSozinho)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GerarXMLVenda)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodificarRetorno6000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return RodaBenchmarks(argc, argv);
}
