// The check before sending, as the processing cycle meets it: nothing for a
// sale that may go, one exception with the program's own code and every
// problem otherwise.
#include "issuing/cfe/ConfereCFe.h"

#include <gtest/gtest.h>

#include "sat/cfe/CFe.h"
#include "tests/sat/cfe/CFeWriterFixture.h"

namespace {

TEST(ConfereCFe, AValidSalePassesAndABadOneThrowsWithTheProgramsCode) {
    cfe::TCFe cfe = cfe::teste::VendaSimples();
    EXPECT_NO_THROW(issuing::ConfereAntesDoEnvio(cfe));

    cfe.Dest.CNPJCPF = "12345678900";
    cfe.Det[0].Imposto.PIS.CST = cfe::pis50;
    try {
        issuing::ConfereAntesDoEnvio(cfe);
        FAIL() << "enviada";
    } catch (const issuing::EVendaNaoEnviada& e) {
        EXPECT_EQ(e.Codigo(), 90010);
        ASSERT_EQ(e.Problemas().size(), 2u);
        EXPECT_EQ(std::string(e.what()),
                  "Venda não enviada ao SAT: " + e.Problemas()[0].Texto() + "; " + e.Problemas()[1].Texto());
        EXPECT_EQ(e.Problemas()[1].Texto().rfind("item 1, produto 0020004, imposto/PIS/CST: ", 0), 0u);
    }
}

}  // namespace
