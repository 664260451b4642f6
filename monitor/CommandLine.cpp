#include "monitor/CommandLine.h"

namespace monitor {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    for (const auto& arg : args) {
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--version") {
            line.version = true;
        } else if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--once") {
            line.once = true;
        } else if (line.error.empty()) {
            line.error = "opção desconhecida: " + arg + " (veja --help)";
        }
    }
    return line;
}

std::string UsageText(const std::string& program) {
    return "Uso: " + program +
           " [--headless] [--once] [--help] [--version]\n"
           "\n"
           "Monitor SAT: importa as vendas da pasta txt, emite o CF-e-SAT e grava o retorno.\n"
           "Abre a janela quando há uma tela (DISPLAY ou WAYLAND_DISPLAY); sem tela roda sem janela.\n"
           "\n"
           "  --headless  sem janela: mensagens na saída padrão e de erro\n"
           "  --once      executa a inicialização e um ciclo e termina\n"
           "  --help      mostra esta ajuda\n"
           "  --version   mostra a versão\n"
           "\n"
           "Arquivos ao lado do executável: config.ini (banco de dados), ArqVerifica.ini (terminal).\n";
}

bool AbreJanela(const CommandLine& line, const Ambiente& ambiente) {
    if (line.headless || line.once) return false;
    for (const char* nome : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* valor = ambiente(nome);
        if (valor != nullptr && *valor != '\0') return true;
    }
    return false;
}

}  // namespace monitor
