/*
 * Tests the cfe-xml command-line tool by calling cfexml::Executa with an argument list and two
 * string streams in place of the process streams. Success cases load the same input into TCFe or
 * TCFeCanc through SetXMLString and require the tool's output to equal that object's GerarXML.
 * Error cases require the expected exit code, empty output, and a given piece of text in the error
 * stream. In the table, argument mistakes exit with 2 and file or content problems exit with 1.
 * Fixture files come from the CFE_READER_FIXTURES folder, and files that a test writes go into a
 * PastaTemporaria.
 */
#include "tools/cfe-xml/CfeXmlTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "sat/cfe/CFe.h"
#include "sat/cfe/CFeCanc.h"
#include "tests/support/TempFolder.h"

namespace {

const std::filesystem::path kFixtures(CFE_READER_FIXTURES);

std::string Le(const std::filesystem::path& caminho) {
    std::ifstream arquivo(caminho, std::ios::binary);
    return {std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>()};
}

// A folder of its own for the files a test writes, removed afterwards.
class PastaTemporaria {
  public:
    // The ofstream is a temporary, so it is flushed and closed at the end of this statement,
    // before the path is returned and the tool opens the file.
    std::string Arquivo(const std::string& nome, const std::string& conteudo) const {
        std::ofstream(pasta_ / nome, std::ios::binary) << conteudo;
        return (pasta_ / nome).string();
    }
    std::string Caminho() const { return pasta_.Path().string(); }

  private:
    TempFolder pasta_{"cfe-xml-test-"};
};

struct Resultado {
    int codigo;
    std::string saida;
    std::string erros;
};

// Output and errors are captured into strings, so each test can check both streams, including that
// one of them stayed empty.
Resultado Executa(const std::vector<std::string>& argumentos) {
    std::ostringstream saida;
    std::ostringstream erros;
    const int codigo = cfexml::Executa(argumentos, saida, erros);
    return {codigo, saida.str(), erros.str()};
}

// Covers every combination of form (--app or --full) and --indent, and then checks that giving no
// form option produces the same output as --full.
TEST(CfeXmlToolTest, ReescreveOCupomComoOMonitor) {
    const std::string arquivo = (kFixtures / "cfe-autorizado.xml").string();
    for (bool app : {false, true}) {
        for (bool identar : {false, true}) {
            // A new expected object is built on each pass because IdentarXML must be set before
            // GerarXML writes the text.
            cfe::TCFe esperado;
            esperado.IdentarXML = identar;
            esperado.SetXMLString(Le(arquivo));
            std::vector<std::string> argumentos{arquivo, app ? "--app" : "--full"};
            if (identar) argumentos.push_back("--indent");
            const Resultado r = Executa(argumentos);
            EXPECT_EQ(r.codigo, 0) << r.erros;
            EXPECT_EQ(r.erros, "");
            EXPECT_EQ(r.saida, esperado.GerarXML(app));
        }
    }
    EXPECT_EQ(Executa({arquivo}).saida, Executa({arquivo, "--full"}).saida);
}

// A coupon the device signed is written back as signed: its Id with the "CFe"
// prefix that the reference names, cDV 0 included, and the device's algorithms.
TEST(CfeXmlToolTest, FormaCompletaDoCupomDoEquipamentoMantemIdEAssinatura) {
    for (const char* fixture : {"cfe-autorizado.xml", "cfe-autorizado-brancos.xml"}) {
        const Resultado r = Executa({(kFixtures / fixture).string(), "--full"});
        ASSERT_EQ(r.codigo, 0) << r.erros;
        const std::string chave = "35240508272582000177599000040190001234829170";
        // Only the prefix of versaoDadosEnt is checked, so both fixtures pass whichever data
        // version they declare.
        EXPECT_NE(r.saida.find("<infCFe versao=\"0.08\" versaoDadosEnt=\"0.0"), std::string::npos) << fixture;
        EXPECT_NE(r.saida.find("versaoSB=\"010000\" Id=\"CFe" + chave + "\">"), std::string::npos) << fixture;
        EXPECT_NE(r.saida.find("<hEmi>101522</hEmi><cDV>0</cDV>"), std::string::npos) << fixture;
        EXPECT_NE(
            r.saida.find("<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\">"),
            std::string::npos)
            << fixture;
        EXPECT_NE(r.saida.find("<Reference URI=\"#CFe" + chave + "\">"), std::string::npos) << fixture;
        EXPECT_NE(r.saida.find("<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\">"),
                  std::string::npos)
            << fixture;
        // The absence of "sha1" and "NFe" anywhere in the output shows that no other algorithm or
        // Id prefix appears next to the ones checked above.
        EXPECT_EQ(r.saida.find("sha1"), std::string::npos) << fixture;
        EXPECT_EQ(r.saida.find("NFe"), std::string::npos) << fixture;
    }
}

TEST(CfeXmlToolTest, ReescreveOCancelamento) {
    const std::string arquivo = (kFixtures / "cfecanc-autorizado.xml").string();
    cfe::TCFeCanc esperado;
    esperado.SetXMLString(Le(arquivo));
    // The option comes before the file, as in the other cases; the cancellation is expected in its
    // full form, GerarXML(false).
    const Resultado r = Executa({"--cancel", arquivo});
    EXPECT_EQ(r.codigo, 0) << r.erros;
    EXPECT_EQ(r.saida, esperado.GerarXML(false));
    EXPECT_NE(r.saida.find("<CFeCanc>"), std::string::npos);
    // Signed by the device: written back with the Id and algorithms its signature names.
    const std::string chave = "35240508272582000177599000040190001245177314";
    EXPECT_NE(r.saida.find(" Id=\"CFe" + chave + "\" "), std::string::npos);
    EXPECT_NE(r.saida.find("<Reference URI=\"#CFe" + chave + "\">"), std::string::npos);
    EXPECT_NE(r.saida.find("xmldsig-more#rsa-sha256"), std::string::npos);
}

// The input has no emit group. With --regime-normal the item keeps ICMS00. Without it, the app
// form writes the ICMS group empty.
TEST(CfeXmlToolTest, RegimeNormalParaXmlDaAplicacao) {
    PastaTemporaria pasta;
    const std::string app = pasta.Arquivo("app.xml",
                                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe><infCFe "
                                          "versaoDadosEnt=\"0.07\"><det nItem=\"1\"><prod>"
                                          "<cProd>1</cProd></prod><imposto><ICMS><ICMS00><Orig>0</"
                                          "Orig><CST>00</CST><pICMS>18.00</pICMS></ICMS00>"
                                          "</ICMS></imposto></det><total/></infCFe></CFe>");
    EXPECT_NE(Executa({app, "--app", "--regime-normal"}).saida.find("<ICMS00>"), std::string::npos);
    EXPECT_NE(Executa({app, "--app"}).saida.find("<ICMS></ICMS>"), std::string::npos);
}

// One error case, run once for each row of the table below.
struct ErroCaso {
    const char* nome;
    std::vector<std::string> argumentos;  // "@name" is a file of the case's folder
    std::string conteudo;
    // In the table, 2 is used for argument mistakes and 1 for file or content problems.
    int codigo;
    std::string mensagem;  // part of the message
};
// GoogleTest calls this overload when it prints a parameter, so failures and listings show the
// case name instead of a dump of the struct's bytes.
void PrintTo(const ErroCaso& caso, std::ostream* os) {
    *os << caso.nome;
}

class CfeXmlToolErroTest : public testing::TestWithParam<ErroCaso> {};

TEST_P(CfeXmlToolErroTest, DizOQueEstaErradoESaiComCodigo) {
    const auto& caso = GetParam();
    PastaTemporaria pasta;
    // The file is written on every run, even when its content is empty or the case never names
    // @arquivo.
    const std::string arquivo = pasta.Arquivo("cupom.xml", caso.conteudo);
    std::vector<std::string> argumentos;
    for (const std::string& a : caso.argumentos) {
        if (a == "@arquivo")
            argumentos.push_back(arquivo);
        else if (a == "@ausente")
            argumentos.push_back(pasta.Caminho() + "/nao-existe.xml");
        else if (a == "@pasta")
            argumentos.push_back(pasta.Caminho());
        else
            argumentos.push_back(a);
    }
    const Resultado r = Executa(argumentos);
    EXPECT_EQ(r.codigo, caso.codigo);
    EXPECT_EQ(r.saida, "");
    EXPECT_NE(r.erros.find(caso.mensagem), std::string::npos) << r.erros;
    // For file errors, the message must name the path. For @ausente that is the missing file's
    // name; otherwise it is the temporary folder, whose path is also the start of the written
    // file's path.
    if (caso.codigo == 1) {
        EXPECT_NE(r.erros.find(caso.argumentos.back() == "@ausente" ? "nao-existe.xml" : pasta.Caminho()),
                  std::string::npos)
            << r.erros;
    }
}

// The digits of dEmi include letters, so the date cannot be converted, and the message must name
// that field.
const std::string kCupomDataRuim =
    "<CFe><infCFe Id=\"CFe1\" "
    "versao=\"0.07\"><ide><nserieSAT>1</nserieSAT><dEmi>2024XX14</dEmi></ide></infCFe></CFe>";

// The lambda names each instance after caso.nome. Those names must remain valid test-name
// characters, so they use no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Casos, CfeXmlToolErroTest,
    testing::Values(
        ErroCaso{"SemArquivo", {"--full"}, "", 2, "informe o arquivo"},
        ErroCaso{"DoisArquivos", {"a.xml", "b.xml"}, "", 2, "um arquivo XML s"},
        ErroCaso{"OpcaoDesconhecida", {"--xyz", "@arquivo"}, "", 2, "--xyz"},
        ErroCaso{"AppEFull", {"--app", "--full", "@arquivo"}, "", 2, "--app ou --full"},
        ErroCaso{"ArquivoAusente", {"@ausente"}, "", 1, "arquivo n"},
        ErroCaso{"Pasta", {"@pasta"}, "", 1, "pasta"},
        ErroCaso{"Vazio", {"@arquivo"}, " \r\n", 1, "arquivo vazio"},
        ErroCaso{"NaoECFe", {"@arquivo"}, "<html></html>", 1, "<infCFe>"},
        ErroCaso{"CancelamentoSemOpcao", {"@arquivo"}, "<CFeCanc><infCFe/></CFeCanc>", 1, "--cancel"},
        ErroCaso{"VendaComoCancelamento", {"--cancel", "@arquivo"}, "<CFe><infCFe/></CFe>", 1, "<CFeCanc>"},
        ErroCaso{"DataQueNaoConverte", {"@arquivo"}, kCupomDataRuim, 1, "dEmi"}),
    [](const testing::TestParamInfo<ErroCaso>& info) { return std::string(info.param.nome); });

// Help exits with 0 and writes the usage text to the output stream, not the error stream.
TEST(CfeXmlToolTest, Ajuda) {
    const Resultado r = Executa({"--help"});
    EXPECT_EQ(r.codigo, 0);
    EXPECT_NE(r.saida.find("cfe-xml --cancel ARQUIVO"), std::string::npos);
    EXPECT_NE(r.saida.find("--regime-normal"), std::string::npos);
}

}  // namespace
