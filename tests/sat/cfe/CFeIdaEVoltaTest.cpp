/*
 * Round-trip tests of TCFe: a document is written with GerarXML, read back with SetXMLString and
 * written again, and the bytes must match. Each parameterised case picks a tax regime, the form
 * (application tags only or full) and indentation. Another test reads the full form back and
 * compares it group by group with the model it came from. A last one rewrites the device fixture
 * in full form and checks that a second pass is stable. teste::DocumentoCompleto builds the model
 * with a given number of items.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "sat/cfe/CFe.h"
#include "sat/cfe/CFeR.h"
#include "sat/cfe/CFeW.h"
#include "tests/support/DocumentoCompleto.h"

// A document written, read back and written again gives the same bytes: the
// reader loses nothing that the writer puts out.

namespace cfe {
namespace {

// One round-trip case; nome also names the generated test.
struct IdaEVoltaCaso {
    const char* nome;
    TRegTrib regime;
    bool apenasApp;
    bool identar;
};
// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const IdaEVoltaCaso& caso, std::ostream* os) {
    *os << caso.nome;
}

class IdaEVoltaTest : public testing::TestWithParam<IdaEVoltaCaso> {};

TEST_P(IdaEVoltaTest, EscritoLidoEEscritoDeNovoDaOsMesmosBytes) {
    const auto& caso = GetParam();
    // Nine items are built, and the search for nItem="9" confirms the last one was written.
    TCFe original = teste::DocumentoCompleto(9, caso.regime);
    original.IdentarXML = caso.identar;
    // An application XML is what the application fills: no device signature.
    if (caso.apenasApp) original.signature = TSignature{};
    const std::string xml = original.GerarXML(caso.apenasApp);
    ASSERT_NE(xml.find("<det nItem=\"9\">"), std::string::npos);

    TCFe lido;
    // The second GerarXML uses the reader's own IdentarXML, so it must match the writer's for the
    // bytes to agree.
    lido.IdentarXML = caso.identar;
    // The application-tags form carries no regime: the issuer's comes from the set-up, as in the monitor.
    lido.Emit.cRegTrib = caso.regime;
    lido.SetXMLString(xml);
    // SetXMLString keeps the text it was given in XMLOriginal.
    EXPECT_EQ(lido.XMLOriginal, xml);
    EXPECT_EQ(lido.Det.Count(), 9u);
    EXPECT_EQ(lido.GerarXML(caso.apenasApp), xml);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, IdaEVoltaTest,
    testing::Values(IdaEVoltaCaso{"CompletoRegimeNormal", RTRegimeNormal, false, false},
                    IdaEVoltaCaso{"CompletoSimplesNacional", RTSimplesNacional, false, false},
                    IdaEVoltaCaso{"CompletoIdentado", RTRegimeNormal, false, true},
                    IdaEVoltaCaso{"AplicacaoRegimeNormal", RTRegimeNormal, true, false},
                    IdaEVoltaCaso{"AplicacaoSimplesNacional", RTSimplesNacional, true, false}),
    [](const testing::TestParamInfo<IdaEVoltaCaso>& info) { return std::string(info.param.nome); });

TEST(IdaEVoltaTest, FormaCompletaLidaDevolveOModeloCampoACampo) {
    TCFe original = teste::DocumentoCompleto(6);
    TCFe lido;
    lido.SetXMLString(original.GerarXML(false));
    // What the text cannot carry: the unrounded unit price of non-fuel items,
    // the reference id the device writes, and the codes of the other regime.
    for (std::size_t i = 0; i < original.Det.Count(); ++i) {
        TDet& a = original.Det[i];
        TDet& b = lido.Det[i];
        // The text holds the unit price with three decimals for fuel and two otherwise, so the
        // value read may differ by up to half a unit in the last place.
        EXPECT_NEAR(a.Prod.vUnCom, b.Prod.vUnCom, a.Prod.EhCombustivel ? 0.0005 : 0.005) << i;
        b.Prod.vUnCom = a.Prod.vUnCom;
        b.Imposto.ICMS.CSOSN = a.Imposto.ICMS.CSOSN;
        // For items with an ISSQN nature of operation, the whole ICMS group is taken from the
        // original before comparing.
        if (a.Imposto.ISSQN.cNatOp > 0) b.Imposto.ICMS = a.Imposto.ICMS;
    }
    // Cleared so that the signature comparison below ignores the URI taken from the text.
    lido.signature.URI.clear();
    lido.XMLOriginal = original.XMLOriginal;
    EXPECT_EQ(lido.infCFe, original.infCFe);
    EXPECT_EQ(lido.ide, original.ide);
    EXPECT_EQ(lido.Emit, original.Emit);
    EXPECT_EQ(lido.Dest, original.Dest);
    EXPECT_EQ(lido.Entrega, original.Entrega);
    for (std::size_t i = 0; i < original.Det.Count(); ++i) {
        EXPECT_EQ(lido.Det[i].Prod, original.Det[i].Prod) << i;
        EXPECT_EQ(lido.Det[i].Imposto, original.Det[i].Imposto) << i;
        EXPECT_EQ(lido.Det[i].infAdProd, original.Det[i].infAdProd) << i;
    }
    EXPECT_EQ(lido.Total, original.Total);
    EXPECT_EQ(lido.Pagto, original.Pagto);
    EXPECT_EQ(lido.signature, original.signature);
    EXPECT_EQ(lido.InfAdic.obsFisco, original.InfAdic.obsFisco);
    // The reader keeps inner runs of blanks: the two spaces between the names remain.
    EXPECT_EQ(lido.InfAdic.infCpl, "Pedido 000123;Vendedor: ANA  MARIA");
}

// The device's own layout may differ from what GerarXML writes, so only the second pass is
// compared byte for byte. The first rewrite is only checked for nCFe padded to six digits and the
// QR signature copied through.
TEST(IdaEVoltaTest, CupomDoEquipamentoReescritoFicaEstavel) {
    std::ifstream arquivo(std::filesystem::path(CFE_READER_FIXTURES) / "cfe-autorizado.xml",
                          std::ios::binary);
    const std::string doEquipamento{std::istreambuf_iterator<char>(arquivo),
                                    std::istreambuf_iterator<char>()};
    TCFe cupom;
    cupom.SetXMLString(doEquipamento);
    const std::string completo = cupom.GerarXML(false);
    EXPECT_NE(completo.find("<nCFe>000123</nCFe>"), std::string::npos);
    EXPECT_NE(completo.find("<assinaturaQRCODE>" + cupom.ide.assinaturaQRCODE + "</assinaturaQRCODE>"),
              std::string::npos);

    TCFe relido;
    relido.SetXMLString(completo);
    EXPECT_EQ(relido.GerarXML(false), completo);
}

}  // namespace
}  // namespace cfe
