// The extrato command line: usage errors, a print on a file port and the report form.

#include "tools/extrato/ExtratoTool.h"

#include <gtest/gtest.h>

#include <sstream>

#include "RelatorioTeste.h"

namespace {

using namespace relatorio_teste;

// What one run of the tool leaves behind: its exit code and everything it wrote to standard output
// and standard error.
struct Resultado {
    int codigo;
    std::string saida;
    std::string erros;
};

// Runs the tool in process, with string streams capturing its output and error streams, so no
// program is started.
Resultado Executa(const std::vector<std::string>& argumentos) {
    std::ostringstream saida;
    std::ostringstream erros;
    const int codigo = extratotool::Executa(argumentos, saida, erros);
    return {codigo, saida.str(), erros.str()};
}

const std::string kCFe = (kFixtures / "cfe-venda.xml").string();
const std::string kCanc = (kFixtures / "cfecanc.xml").string();

// Help is not an error: it exits with code 0 and prints the usage text on standard output.
TEST(SatExtratoTool, Ajuda) {
    const Resultado r = Executa({"--help"});
    EXPECT_EQ(r.codigo, 0);
    EXPECT_NE(r.saida.find("Uso: extrato"), std::string::npos);
}

struct CasoErro {
    std::vector<std::string> argumentos;
    int codigo;
    const char* mensagem;
};

// gtest calls this to show a case as its arguments separated by spaces instead of as raw bytes.
void PrintTo(const CasoErro& c, std::ostream* os) {
    for (const std::string& a : c.argumentos) *os << a << ' ';
}

class SatExtratoToolErros : public ::testing::TestWithParam<CasoErro> {};

TEST_P(SatExtratoToolErros, NomeiaACausa) {
    const Resultado r = Executa(GetParam().argumentos);
    EXPECT_EQ(r.codigo, GetParam().codigo);
    // rfind with position 0 matches only at the start, so the error text must begin with "extrato:
    // " and the expected message, and it may go on after them.
    EXPECT_EQ(r.erros.rfind(std::string("extrato: ") + GetParam().mensagem, 0), 0u) << r.erros;
}

// Usage mistakes exit with 2 and a missing input file with 1; each case is named casoN after its
// index. An empty --port value is reported as no output chosen.
INSTANTIATE_TEST_SUITE_P(
    Casos, SatExtratoToolErros,
    ::testing::Values(
        CasoErro{{}, 2, "informe o arquivo XML do CF-e"},
        CasoErro{{kCFe}, 2, "informe onde imprimir: --port, --pdf ou --html"},
        CasoErro{{kCFe, "--port", "a.prn", "--pdf", "a.pdf"}, 2, "escolha uma só saída"},
        CasoErro{
            {kCFe, "--port", "a.prn", "--model", "zebra"}, 2, "modelo de impressora desconhecido: \"zebra\""},
        CasoErro{{kCFe, "--port", "a.prn", "--cols", "4x"}, 2, "número de colunas inválido: \"4x\""},
        CasoErro{
            {kCFe, "--port", "a.prn", "--codepage", "1250"}, 2, "página de código desconhecida: \"1250\""},
        CasoErro{
            {kCFe, "--pdf", "a.pdf", "--cols", "40"}, 2, "--model, --cols e --codepage valem só com --port"},
        CasoErro{
            {"--short", "--full", kCFe, "--pdf", "a.pdf"}, 2, "escolha uma só forma de extrato (--full)"},
        CasoErro{{kCFe, "--pdf"}, 2, "falta o valor de --pdf"},
        CasoErro{{kCFe, "--frobnicate"}, 2, "opção desconhecida: --frobnicate"},
        CasoErro{{"/nao/existe.xml", "--pdf", "a.pdf"}, 1, "arquivo não encontrado: /nao/existe.xml"},
        CasoErro{{"--cancel", "/nao/canc.xml", kCFe, "--pdf", "a.pdf"},
                 1,
                 "arquivo não encontrado: /nao/canc.xml"},
        CasoErro{{kCFe, "--port", ""}, 2, "informe onde imprimir"}),
    [](const auto& info) { return "caso" + std::to_string(info.index); });

// An XML file that is not a CF-e is refused with exit code 1 before any PDF is written.
TEST(SatExtratoTool, NaoCFe) {
    PastaTemporaria pasta;
    std::ofstream(pasta / "nota.xml") << "<nota>nada</nota>";
    const Resultado r = Executa({(pasta / "nota.xml").string(), "--pdf", (pasta / "a.pdf").string()});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_NE(r.erros.find("não é um CF-e autorizado"), std::string::npos) << r.erros;
    EXPECT_FALSE(std::filesystem::exists(pasta / "a.pdf"));
}

// Prints the full form to a plain file used as the port, so the bytes sent to the printer can be
// searched afterwards.
TEST(SatExtratoTool, ImprimeNaPortaEmArquivo) {
    PastaTemporaria pasta;
    const std::string porta = (pasta / "impressora.prn").string();
    const Resultado r = Executa(
        {"--full", kCFe, "--port", porta, "--model", "bematech", "--cols", "40", "--codepage", "1252"});
    ASSERT_EQ(r.codigo, 0) << r.erros;
    EXPECT_EQ(r.saida, "Extrato impresso em " + porta + "\n");
    const std::string bytes = Le(porta);
    EXPECT_NE(bytes.find("Extrato No. 000123"), std::string::npos);
    // \xD4 is Ô in Windows-1252, a single byte where UTF-8 would use two.
    EXPECT_NE(bytes.find("ELETR\xD4NICO"), std::string::npos);  // Windows-1252
    EXPECT_NE(bytes.find("001 7891000100103 LEITE INTE 2 UN X 4,990 (1,42) 9,98"), std::string::npos);
    EXPECT_NE(bytes.find(std::string(53, '-')), std::string::npos);  // condensed rule at 40 columns
}

// The cancellation run takes the cancel XML after --cancel and the original coupon as the
// positional file; the second run writes HTML to its own file.
TEST(SatExtratoTool, GravaPdfEHtml) {
    PastaTemporaria pasta;
    const std::string pdf = (pasta / "canc.pdf").string();
    Resultado r = Executa({"--cancel", kCanc, kCFe, "--pdf", pdf});
    ASSERT_EQ(r.codigo, 0) << r.erros;
    ASSERT_EQ(Roda("pdftotext '" + pdf + "' -", pasta / "t.txt"), 0);
    EXPECT_NE(Le(pasta / "t.txt").find("DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO"),
              std::string::npos);

    const std::string html = (pasta / "resumido.html").string();
    r = Executa({kCFe, "--html", html});
    ASSERT_EQ(r.codigo, 0) << r.erros;
    EXPECT_NE(Le(html).find("CUPOM FISCAL ELETRÔNICO - SAT"), std::string::npos);
}

}  // namespace
