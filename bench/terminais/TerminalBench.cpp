// One terminal of the throughput benchmark (terminais.sh): the monitor's own
// start-up and processing cycles, in this process, on the program folder given
// (config.ini, ArqVerifica.ini, txt/), without the import's one-second pause
// before deleting a file. After the start-up it prints "pronto"; then, for
// each line read on standard input (so that the driver starts every
// terminal's cycles at the same moment, or gives more sales to the same
// process), it runs cycles until one finds no sale and prints the monotonic
// clock at its first and last cycle (shared by every process of the machine)
// with the count of sales the SAT accepted. Ends at "fim" or end of input.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>

#include "data/recordset/Contexto.h"
#include "data/ui/HeadlessUserInterface.h"
#include "monitor/core/ModulosMonitor.h"
#include "monitor/core/MonitorSAT.h"
#include "monitor/core/VisorMonitor.h"

namespace {

// Counts the log lines that tell the outcome of each sale; the rest is dropped.
class VisorContador : public monitor::VisorMonitor {
  public:
    void MostraInforma(const std::string&) override {}
    void MostraStatus(int, const std::string&) override {}
    void AdicionaLinha(const std::string& linha) override {
        if (linha.starts_with("Enviado SAT do pedido: ")) ++enviadas;
        if (linha.starts_with("Erro")) {
            ++erros;
            std::cerr << linha << "\n";
        }
    }
    int enviadas = 0;
    int erros = 0;
};

long long Nanos(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: terminal_bench PROGRAM_FOLDER\n";
        return 2;
    }
    const std::filesystem::path pasta = std::filesystem::absolute(argv[1]);
    ui::HeadlessUserInterface caixas;
    db::Contexto contexto(caixas);
    auto modulos = monitor::CriaModulos(contexto, pasta);
    if (!modulos) return 1;
    VisorContador visor;
    monitor::MonitorSAT core(*modulos, pasta, visor, monitor::OpcoesMonitor{std::chrono::milliseconds(0)});
    if (!core.FormShow()) return 1;
    std::cout << "pronto" << std::endl;

    bool todos = true;
    std::string sinal;
    while (std::getline(std::cin, sinal) && sinal != "fim") {
        const int enviadas = visor.enviadas;
        const int erros = visor.erros;
        const auto inicio = std::chrono::steady_clock::now();
        do {
            todos = core.Timer1Timer() && todos;
        } while (core.sIDPedido() != 0);
        const auto fim = std::chrono::steady_clock::now();
        std::cout << "inicio=" << Nanos(inicio) << " fim=" << Nanos(fim)
                  << " enviadas=" << visor.enviadas - enviadas << " erros=" << visor.erros - erros
                  << std::endl;
    }
    return todos && visor.erros == 0 ? 0 : 1;
}
