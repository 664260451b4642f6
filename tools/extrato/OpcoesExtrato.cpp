/*
 * Turns the extrato command line into a checked OpcoesExtrato without opening anything. Printer
 * model and code page names are matched to their enum values, and the column count is parsed
 * strictly. Each problem is thrown as std::invalid_argument with a message naming the bad
 * argument; Executa prints it followed by kUso.
 */
#include "tools/extrato/OpcoesExtrato.h"

#include <charconv>
#include <stdexcept>

namespace extratotool {

const char* const kUso =
    "Uso: extrato [--short|--full|--cancel CANC.xml] CFE.xml --port PORTA [--model MODELO] [--cols N]\n"
    "             [--codepage PAGINA]\n"
    "     extrato [--short|--full|--cancel CANC.xml] CFE.xml --pdf SAIDA.pdf\n"
    "     extrato [--short|--full|--cancel CANC.xml] CFE.xml --html SAIDA.html\n"
    "\n"
    "Imprime o extrato do CF-e-SAT do arquivo CFE.xml: resumido (--short, o padrão), completo (--full)\n"
    "ou de cancelamento (--cancel, com o CFeCanc de CANC.xml).\n"
    "  --port PORTA        impressora ESC/POS: COM1, /dev/ttyUSB0, TCP:ip[:porta], arquivo ou dispositivo\n"
    "  --model MODELO      texto, epson, bematech, daruma, elgin, diebold (padrão: epson)\n"
    "  --cols N            colunas da fonte normal (padrão: 48)\n"
    "  --codepage PAGINA   none, 437, 850, 852, 860, utf8, 1252 (padrão: 850)\n"
    "  --pdf SAIDA         grava o extrato em relatório como PDF\n"
    "  --html SAIDA        grava o extrato em relatório como HTML\n"
    "  --help              mostra esta ajuda\n";

namespace {

// Names must match exactly in lower case, so "Epson" is rejected.
sat::TFiscalPosPrinterModelo Modelo(const std::string& s) {
    using M = sat::TFiscalPosPrinterModelo;
    if (s == "texto") return M::ppTexto;
    if (s == "epson") return M::ppEscPosEpson;
    if (s == "bematech") return M::ppEscBematech;
    if (s == "daruma") return M::ppEscDaruma;
    if (s == "elgin") return M::ppEscElgin;
    if (s == "diebold") return M::ppEscDiebold;
    throw std::invalid_argument("modelo de impressora desconhecido: \"" + s +
                                "\" (use texto, epson, bematech, daruma, elgin ou diebold)");
}

sat::TFiscalPosPaginaCodigo Pagina(const std::string& s) {
    using P = sat::TFiscalPosPaginaCodigo;
    if (s == "none") return P::pcNone;
    if (s == "437") return P::pc437;
    if (s == "850") return P::pc850;
    if (s == "852") return P::pc852;
    if (s == "860") return P::pc860;
    if (s == "utf8") return P::pcUTF8;
    if (s == "1252") return P::pc1252;
    throw std::invalid_argument("página de código desconhecida: \"" + s +
                                "\" (use none, 437, 850, 852, 860, utf8 ou 1252)");
}

// from_chars must consume the whole text and the value must be 20 to 255: "48" passes, "48x" fails
// on the leftover, "19" on the range, and "+48" because from_chars takes no plus sign.
int Colunas(const std::string& s) {
    int n = 0;
    const auto [fim, erro] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (erro != std::errc() || fim != s.data() + s.size() || n < 20 || n > 255)
        throw std::invalid_argument("número de colunas inválido: \"" + s + "\" (de 20 a 255)");
    return n;
}

}  // namespace

OpcoesExtrato LerOpcoes(const std::vector<std::string>& argumentos) {
    OpcoesExtrato o;
    // Lets the form be chosen at most once; with none given, the default Resumido stays.
    bool formaDada = false;
    // Set by any printer setting (model, columns or code page), then checked after the loop
    // against --port.
    bool modeloDado = false;
    auto Forma_ = [&](Forma f, const std::string& opcao) {
        if (formaDada) throw std::invalid_argument("escolha uma só forma de extrato (" + opcao + ")");
        formaDada = true;
        o.forma = f;
    };
    for (std::size_t i = 0; i < argumentos.size(); ++i) {
        const std::string& a = argumentos[i];
        // Returns the next argument and advances i past it, so "--port -x" takes "-x" as the port
        // rather than as an option.
        auto Valor = [&]() -> const std::string& {
            if (i + 1 >= argumentos.size()) throw std::invalid_argument("falta o valor de " + a);
            return argumentos[++i];
        };
        // Returns at once, skipping every later check, so "--help" beats any other wrong argument
        // on the line.
        if (a == "--help" || a == "-h") {
            o.ajuda = true;
            return o;
        } else if (a == "--short") {
            Forma_(Forma::Resumido, a);
        } else if (a == "--full") {
            Forma_(Forma::Completo, a);
        } else if (a == "--cancel") {
            Forma_(Forma::Cancelamento, a);
            // Forma_ runs before the value is read, so "--short --cancel c.xml" fails on the
            // second form.
            o.cancelamento = Valor();
        } else if (a == "--port") {
            o.porta = Valor();
        } else if (a == "--model") {
            o.modelo = Modelo(Valor());
            modeloDado = true;
        } else if (a == "--cols") {
            o.colunas = Colunas(Valor());
            modeloDado = true;
        } else if (a == "--codepage") {
            o.paginaDeCodigo = Pagina(Valor());
            modeloDado = true;
        } else if (a == "--pdf") {
            o.pdf = Valor();
        } else if (a == "--html") {
            o.html = Valor();
        } else if (!a.empty() && a[0] == '-') {
            throw std::invalid_argument("opção desconhecida: " + a);
        } else if (o.cfe.empty()) {
            o.cfe = a;
        } else {
            throw std::invalid_argument("argumento a mais: " + a + " (só um arquivo de CF-e)");
        }
    }
    if (o.cfe.empty()) throw std::invalid_argument("informe o arquivo XML do CF-e");
    // Counts the outputs given: "--port COM1 --pdf a.pdf" gives 2 and fails, and none gives 0 and
    // fails.
    const int saidas = (o.porta.empty() ? 0 : 1) + (o.pdf.empty() ? 0 : 1) + (o.html.empty() ? 0 : 1);
    if (saidas == 0) throw std::invalid_argument("informe onde imprimir: --port, --pdf ou --html");
    if (saidas > 1) throw std::invalid_argument("escolha uma só saída: --port, --pdf ou --html");
    // Model, columns and code page only configure the ESC/POS printer, so they are refused for PDF
    // or HTML.
    if (modeloDado && o.porta.empty())
        throw std::invalid_argument("--model, --cols e --codepage valem só com --port");
    return o;
}

}  // namespace extratotool
