// The stages of a sale's way: every transition the table allows, made through the module on a real
// database; every other refused with the row left as it was; and the table in docs/falhas.md is the
// module's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "data/recordset/Connection.h"
#include "issuing/recuperacao/EtapaEnvio.h"
#include "tests/support/TestDatabase.h"

namespace {

using issuing::kSemEtapa;

// The seven lettered stages plus kSemEtapa, which stands for the order having no row; the test
// walks every ordered pair of these eight, so a stage the module gains but this list lacks is
// never exercised here.
constexpr char kEtapas[] = {kSemEtapa, 'I', 'N', 'E', 'R', 'K', 'V', 'C'};
// One order id serves every pair; Coloca deletes and rewrites its row before each pair, so no pair
// inherits the state left by the one before.
constexpr int kPedido = 7;

std::set<std::pair<char, char>> TabelaDoDocumento();

class Transicoes : public ::testing::Test {
  protected:
    void SetUp() override { conexao_.Open({database_.Path(), "SYSDBA", TestDatabase::ServerPassword()}); }
    // Sets the starting stage with plain SQL, bypassing the module's transition check, so any
    // "from" stage can be staged; kSemEtapa leaves the order with no row at all.
    void Coloca(char etapa) {
        conexao_.Execute("delete from pedido_sat where idpedido = ?", {std::int64_t{kPedido}});
        if (etapa != kSemEtapa)
            conexao_.Execute("insert into pedido_sat (idpedido, etapa, mensagem) values (?, ?, 'antes')",
                             {std::int64_t{kPedido}, std::string(1, etapa)});
    }
    // A move to kSemEtapa goes through ApagaEtapa, since "no stage" means no row; any other target
    // is the char cast to EtapaDoPedido's enum and written by GravaEtapa.
    void Muda(char para) {
        if (para == kSemEtapa)
            issuing::ApagaEtapa(conexao_, kPedido);
        else
            issuing::GravaEtapa(conexao_, kPedido, static_cast<issuing::EtapaEnvio>(para), "depois");
    }
    TestDatabase database_;
    db::Connection conexao_;
};

// The oracle is the table of docs/falhas.md, not the module's own.
TEST_F(Transicoes, EveryTransitionOfTheTableIsMadeAndEveryOtherIsRefusedLeavingTheRowAsItWas) {
    const std::set<std::pair<char, char>> permitidas = TabelaDoDocumento();
    // An empty set would turn every pair into an expected refusal and hide a document that failed
    // to parse, so the test stops here.
    ASSERT_FALSE(permitidas.empty());
    for (char de : kEtapas) {
        for (char para : kEtapas) {
            // From no row to no row is not a transition, so that single pair is skipped.
            if (de == kSemEtapa && para == kSemEtapa) continue;
            SCOPED_TRACE(std::string("de ") + de + " para " + para);
            Coloca(de);
            // The pure predicate must agree with the document before anything touches the
            // database.
            EXPECT_EQ(issuing::TransicaoPermitida(de, para), permitidas.contains({de, para}));
            if (permitidas.contains({de, para})) {
                EXPECT_NO_THROW(Muda(para));
                EXPECT_EQ(issuing::EtapaDoPedido(conexao_, kPedido), para);
            } else {
                try {
                    Muda(para);
                    ADD_FAILURE() << "not refused";
                } catch (const issuing::ETransicaoProibida& e) {
                    // A refusal must name the order; with kPedido 7 the message has to contain "no
                    // pedido 7".
                    EXPECT_NE(std::string(e.what()).find("no pedido 7"), std::string::npos) << e.what();
                }
                // After a refusal the row still holds the starting stage, and no transaction is
                // left open on the connection.
                EXPECT_EQ(issuing::EtapaDoPedido(conexao_, kPedido), de);
                EXPECT_FALSE(conexao_.InTransaction());
            }
        }
    }
}

// The table of docs/falhas.md ("none" for no row), row by row.
std::set<std::pair<char, char>> TabelaDoDocumento() {
    const char* fontes = std::getenv("PROJECT_SOURCE_DIR");
    EXPECT_NE(fontes, nullptr) << "PROJECT_SOURCE_DIR is set by ctest; run the test through ctest";
    // Without the variable the path falls back to ".", the file most likely fails to open and the
    // set comes back empty; the EXPECT above has already recorded why.
    std::ifstream in(std::string(fontes ? fontes : ".") + "/docs/falhas.md");
    std::set<std::pair<char, char>> pares;
    std::string linha;
    bool naSecao = false;
    // Trims the spaces around a cell; "none" becomes kSemEtapa, and a backticked letter such as
    // "`I`" becomes 'I'. Any other cell fails the check and yields '?'.
    auto etapa = [](std::string celula) {
        const auto inicio = celula.find_first_not_of(' ');
        celula = celula.substr(inicio, celula.find_last_not_of(' ') - inicio + 1);
        if (celula == "none") return kSemEtapa;
        EXPECT_TRUE(celula.size() == 3 && celula.front() == '`' && celula.back() == '`') << celula;
        return celula.size() == 3 ? celula[1] : '?';
    };
    while (std::getline(in, linha)) {
        // Every heading line resets naSecao, so only rows under that exact heading are read and
        // tables in other sections are ignored.
        if (linha.starts_with("#")) naSecao = linha == "### The transitions of a sale's stage";
        if (!naSecao || !linha.starts_with("| ") || linha.starts_with("| From ")) continue;
        // Dropping the leading '|' makes the first getline return the From cell and the second the
        // To cell.
        std::stringstream celulas(linha.substr(1));
        std::string de, para;
        std::getline(celulas, de, '|');
        std::getline(celulas, para, '|');
        // A pair listed twice in the document is reported together with its line.
        EXPECT_TRUE(pares.emplace(etapa(de), etapa(para)).second) << "twice: " << linha;
    }
    return pares;
}

TEST(TransicoesDocumento, TheTableOfTheFaultsPageIsTheModules) {
    std::set<std::pair<char, char>> doCodigo;
    for (const issuing::Transicao& t : issuing::TabelaDeTransicoes()) doCodigo.emplace(t.de, t.para);
    // The set collapses repeats, so the size check is what catches a pair the module lists twice.
    EXPECT_EQ(doCodigo.size(), issuing::TabelaDeTransicoes().size());
    // Set equality checks both directions: a pair the document lacks fails here, and so does a
    // pair the code lacks.
    EXPECT_EQ(TabelaDoDocumento(), doCodigo);
}

}  // namespace
