#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "data/recordset/Contexto.h"
#include "data/ui/HeadlessUserInterface.h"
#include "monitor/CommandLine.h"
#include "monitor/core/ModulosMonitor.h"
#include "monitor/core/MonitorSAT.h"
#include "monitor/gui/MonitorComJanela.h"
#include "monitor/headless/ComandosTecnico.h"
#include "monitor/headless/SemJanela.h"
#include "monitor/headless/VisorTerminal.h"
#include "platform/core/ExecutablePath.h"
#include "platform/core/StopRequests.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto line = monitor::ParseCommandLine(args);
    if (!line.error.empty()) {
        std::cerr << "monitor-sat: " << line.error << "\n";
        return 2;
    }
    if (line.help) {
        std::cout << monitor::UsageText("monitor-sat");
        return 0;
    }
    if (line.version) {
        std::cout << "monitor-sat " << MONITOR_VERSION << "\n";
        return 0;
    }

    // Before the data modules start any thread: a stop request must wait for
    // the end of a cycle in every thread.
    platform::StopRequests stopRequests;

    const auto directory = platform::ExecutableDirectory();
    if (monitor::AbreJanela(line, std::getenv)) {
        // The application object first, then the Qt boxes, the data modules and the window.
        monitor::MonitorComJanela program(argc, argv, directory);
        if (!program.Cria()) return monitor::kSaidaInicioFalhou;
        std::cout << "Banco de dados aberto: " << program.CaminhoBanco() << std::endl;
        return program.Executa(stopRequests);
    }

    // Without a window: boxes go to standard error. The program's one context.
    ui::HeadlessUserInterface boxes;
    db::Contexto context(boxes);
    auto modules = monitor::CriaModulos(context, directory);
    if (!modules) return monitor::kSaidaInicioFalhou;
    std::cout << "Banco de dados aberto: " << modules->dados->conexao->sPath << std::endl;

    monitor::VisorTerminal visor(std::cout);
    monitor::MonitorSAT core(*modules, directory, visor);
    if (line.pendentes) return monitor::ListaPendentes(core, std::cout, std::cerr);
    if (!line.reenviar.empty()) return monitor::ReenviaPedido(core, line.reenviar, std::cerr);
    if (!line.reimprimir.empty())
        return core.Reimprime(line.reimprimir) ? monitor::kSaidaNormal : monitor::kSaidaReimpressaoFalhou;
    if (line.once) return monitor::RodaUmaVez(core);
    return monitor::RodaSemJanela(core, stopRequests);
}
