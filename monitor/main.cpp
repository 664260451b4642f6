#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "data/modules/DataModules.h"
#include "data/recordset/LibraryState.h"
#include "monitor/CommandLine.h"
#include "platform/core/ExecutablePath.h"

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

    const auto directory = platform::ExecutableDirectory();
    auto modules = db::CreateDataModules(directory);
    if (!modules) return 1;

    std::cout << "Banco de dados aberto: " << modules->conexao->sPath << "\n";
    if (modules->PAFECF) {
        std::cout << "Caixa: "
                  << (modules->PAFECF->gCaixa.empty() ? "(não definido)" : modules->PAFECF->gCaixa) << "\n";
    }
    std::cout << "A janela do monitor e o ciclo de processamento ainda não fazem parte desta versão.\n";
    return 0;
}
