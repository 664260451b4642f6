// sat-console: a technician's command line for the SAT device (see --help).
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "platform/core/CommandLine.h"
#include "tools/sat-console/OpcoesConsole.h"
#include "tools/sat-console/SatConsole.h"

int main(int argc, char* argv[]) {
    const std::vector<std::string> argumentos = platform::Arguments(argc, argv);
    std::string erro;
    const auto opcoes = satconsole::LerOpcoes(argumentos, std::getenv("SAT_CODIGO_ATIVACAO"), erro);
    if (!opcoes) {
        std::cerr << "sat-console: " << erro << "\n\n" << satconsole::TextoDeAjuda();
        return 2;
    }
    if (opcoes->ajuda) {
        std::cout << satconsole::TextoDeAjuda();
        return 0;
    }
    return satconsole::Executar(*opcoes, std::cout, std::cerr);
}
