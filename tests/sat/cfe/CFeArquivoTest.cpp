// Loading a document from a file goes through the reader and keeps the text.
#include <gtest/gtest.h>

#include <filesystem>

#include "sat/cfe/CFeArquivo.h"
#include "sat/cfe/CFeCanc.h"
#include "sat/cfe/CFeErro.h"
#include "tests/sat/cfe/CFeWriterFixture.h"

namespace cfe {
namespace {

// The first test writes the sale built by teste::VendaSimples to a temporary folder, loads it into
// a fresh TCFe, and checks four things against what was written: the raw text, the path, the
// parsed fields and a rewrite. It then loads a path that does not exist and expects ECFeErro.
TEST(CFeArquivo, LoadFromFileLeODocumentoEGuardaOTexto) {
    auto pasta = std::filesystem::path(testing::TempDir()) / "cfe_writer_load";
    std::filesystem::create_directories(pasta);
    const std::string xml = teste::VendaSimples().GerarXML(true);
    GravaArquivoXml(pasta / "venda.xml", xml);

    TCFe lido;
    // The application-tags form carries no regime: it stays as the issuer set it.
    lido.Emit.cRegTrib = RTRegimeNormal;
    lido.LoadFromFile(pasta / "venda.xml");
    EXPECT_EQ(lido.XMLOriginal, xml);
    EXPECT_EQ(lido.NomeArquivo, (pasta / "venda.xml").string());
    ASSERT_EQ(lido.Det.size(), 1u);
    EXPECT_EQ(lido.Det[0].Prod.xProd, "Arroz");
    EXPECT_EQ(lido.ide.CNPJ, "16716114000172");
    // Writing back in the application-tags form must give the same bytes that were read, so
    // nothing GerarXML(true) puts out is lost on load.
    EXPECT_EQ(lido.GerarXML(true), xml);

    // This failing load comes after a good one, and only the exception is checked here, not what
    // lido holds afterwards.
    EXPECT_THROW(lido.LoadFromFile(pasta / "nao-existe.xml"), ECFeErro);
    std::filesystem::remove_all(pasta);
}

}  // namespace
}  // namespace cfe

namespace cfe {
namespace {

// The cancellation is saved with SaveToFile and then loaded into a separate TCFeCanc, whose
// cancelled key, serial number and till number must match the ones set here.
TEST(CFeArquivo, CancelamentoLidoDeArquivo) {
    auto pasta = std::filesystem::path(testing::TempDir()) / "cfe_writer_load_canc";
    std::filesystem::create_directories(pasta);
    TCFeCanc canc;
    canc.infCFe.versao = 0.07;
    canc.infCFe.ID = "35160961099008000141599000026320000110123456";
    canc.infCFe.chCanc = "CFe35160961099008000141599000026310000100500297";
    canc.ide.CNPJ = "16716114000172";
    canc.ide.signAC = "SGR-SAT";
    canc.ide.numeroCaixa = 1;
    canc.ide.nserieSAT = 900002631;
    canc.SaveToFile(pasta / "canc.xml");
    // XMLOriginal is read after SaveToFile, so the later comparison checks the loaded text against
    // what the writer kept when saving.
    const std::string xml = canc.XMLOriginal;

    TCFeCanc lido;
    lido.LoadFromFile(pasta / "canc.xml");
    EXPECT_EQ(lido.XMLOriginal, xml);
    EXPECT_EQ(lido.NomeArquivo, (pasta / "canc.xml").string());
    EXPECT_EQ(lido.infCFe.chCanc, canc.infCFe.chCanc);
    EXPECT_EQ(lido.ide.nserieSAT, 900002631);
    EXPECT_EQ(lido.ide.numeroCaixa, 1);
    std::filesystem::remove_all(pasta);
}

}  // namespace
}  // namespace cfe
