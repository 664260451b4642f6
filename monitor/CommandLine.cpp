/*
 * Turns the program's arguments into a CommandLine, writes the usage text, and decides from those
 * options and the environment whether the monitor opens its window. Parsing never stops on a bad
 * option: it keeps only the first error and reads on, so the caller checks error after the whole
 * list.
 */
#include "monitor/CommandLine.h"

namespace monitor {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--pendentes") {
            line.pendentes = true;
        } else if (arg == "--reenviar" || arg.rfind("--reenviar=", 0) == 0) {
            // "--reenviar" has ten characters; a longer argument is "--reenviar=..." and the
            // number is what follows the "=" at index 10, e.g. "--reenviar=123" gives "123".
            std::string numero = arg.size() > 10 ? arg.substr(11) : std::string();
            // The bare form takes the following argument as the number and skips it in the loop;
            // at the end of the list the number stays empty.
            if (arg.size() == 10 && i + 1 < args.size()) numero = args[++i];
            if (numero.empty() && line.error.empty())
                line.error = "--reenviar precisa do número do pedido (veja --help)";
            // The value is stored even when empty, and a later repeat of the option replaces an
            // earlier one.
            line.reenviar = numero;
        } else if (arg == "--reimprimir" || arg.rfind("--reimprimir=", 0) == 0) {
            // The same two forms as --reenviar: the bare option takes the next argument, otherwise
            // the text after the thirteen characters of "--reimprimir=".
            std::string numero =
                arg == "--reimprimir" ? (i + 1 < args.size() ? args[++i] : "") : arg.substr(13);
            if (numero.empty() && line.error.empty())
                line.error = "--reimprimir precisa do número do pedido (NUMDAV) (veja --help)";
            line.reimprimir = numero;
        } else if (arg == "--help" || arg == "-h") {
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
           " [--headless] [--once] [--pendentes] [--reenviar NUMERO] [--reimprimir NUMERO] [--help]"
           " [--version]\n"
           "\n"
           "Monitor SAT: importa as vendas da pasta txt, emite o CF-e-SAT e grava o retorno.\n"
           "Abre a janela quando há uma tela (DISPLAY ou WAYLAND_DISPLAY); sem tela roda sem janela.\n"
           "\n"
           "  --headless  sem janela: mensagens na saída padrão e de erro\n"
           "  --once      executa a inicialização e um ciclo e termina\n"
           "              (saída 0: ciclo completo; 1: a inicialização falhou; 3: um erro interrompeu o\n"
           "              ciclo; 4: outro monitor atende este caixa)\n"
           "  --pendentes lista os pedidos deste caixa que aguardam envio, foram recusados\n"
           "              ou estão em envio (número, data, código, mensagem) e termina\n"
           "  --reenviar NUMERO\n"
           "              envia de novo o pedido recusado com esse número (depois de corrigido\n"
           "              o produto ou o cadastro) e termina\n"
           "  --reimprimir NUMERO\n"
           "              reimprime o extrato do pedido NUMERO (número da venda do caixa) a partir da\n"
           "              resposta do SAT guardada no banco, e termina (saída 0, ou 7 se não pôde)\n"
           "  --help      mostra esta ajuda\n"
           "  --version   mostra a versão\n"
           "\n"
           "Arquivos ao lado do executável: config.ini (banco de dados), ArqVerifica.ini (terminal).\n";
}

bool AbreJanela(const CommandLine& line, const Ambiente& ambiente) {
    // Headless or any one-shot mode (--once, --pendentes, --reenviar, --reimprimir) keeps the
    // window closed, whatever the environment holds.
    if (line.headless || line.once || line.pendentes || !line.reenviar.empty() || !line.reimprimir.empty())
        return false;
    for (const char* nome : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* valor = ambiente(nome);
        // A variable that is set but empty counts as absent; the first non-empty one of the three
        // opens the window.
        if (valor != nullptr && *valor != '\0') return true;
    }
    return false;
}

}  // namespace monitor
