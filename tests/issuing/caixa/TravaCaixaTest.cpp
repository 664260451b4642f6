// One monitor per terminal: holds taken through attachments of their own on a
// real database, as two monitors on two machines would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/firebird/FirebirdError.h"
#include "issuing/caixa/TravaCaixa.h"
#include "platform/core/EsteProcesso.h"
#include "tests/support/SqlSession.h"
#include "tests/support/TestDatabase.h"
#include "tools/db/DatabaseCreator.h"

namespace {

class TravaCaixaTest : public ::testing::Test {
  protected:
    // Through the embedded engine (monitors of one machine sharing the file), or through the local
    // server (monitors of several machines).
    std::unique_ptr<issuing::TTravaCaixa> Trava(bool servidor = false) {
        return std::make_unique<issuing::TTravaCaixa>(db::ConnectParams{
            servidor ? database_.ServerPath() : database_.Path(), "SYSDBA", TestDatabase::ServerPassword()});
    }
    TestDatabase database_;
};

TEST_F(TravaCaixaTest, ASecondMonitorForTheTerminalIsTurnedAwayAndToldWhoHoldsItSinceWhen) {
    auto primeiro = Trava();
    auto segundo = Trava();
    ASSERT_TRUE(primeiro->Toma("001", 1));
    EXPECT_FALSE(segundo->Toma("001", 1));
    EXPECT_FALSE(segundo->Tomado());
    const std::string& quem = segundo->Ocupante();
    EXPECT_NE(quem.find("O caixa 001 da empresa 1 já está com outro monitor SAT desde "), std::string::npos)
        << quem;
    EXPECT_NE(quem.find("máquina " + platform::NomeDaMaquina()), std::string::npos) << quem;
    EXPECT_NE(quem.find("processo " + std::to_string(platform::NumeroDoProcesso())), std::string::npos)
        << quem;
    EXPECT_NE(quem.find("CAIXA em ArqVerifica.ini"), std::string::npos) << quem;
    // The holder's renewals keep it; the other keeps being turned away.
    for (int vez = 0; vez < 3; ++vez) {
        EXPECT_TRUE(primeiro->Toma("001", 1));
        EXPECT_FALSE(segundo->Toma("001", 1));
    }
}

TEST_F(TravaCaixaTest, ThroughTheServerTheSecondIsTurnedAwayUntilTheFirstLetsGo) {
    auto primeiro = Trava(true);
    auto segundo = Trava(true);
    auto local = Trava();
    ASSERT_TRUE(primeiro->Toma("001", 1));
    EXPECT_FALSE(segundo->Toma("001", 1));
    EXPECT_FALSE(local->Toma("001", 1));
    EXPECT_NE(segundo->Ocupante().find("O caixa 001 da empresa 1"), std::string::npos) << segundo->Ocupante();
    primeiro.reset();
    EXPECT_TRUE(segundo->Toma("001", 1));
    EXPECT_FALSE(local->Toma("001", 1));
}

TEST_F(TravaCaixaTest, OtherTerminalsAndCompaniesAreHeldApart) {
    auto a = Trava();
    auto b = Trava();
    auto c = Trava();
    EXPECT_TRUE(a->Toma("001", 1));
    EXPECT_TRUE(b->Toma("002", 1));
    EXPECT_TRUE(c->Toma("001", 2));
}

TEST_F(TravaCaixaTest, TheTerminalIsTakenOverOnceItsHolderEndsOrLetsItGo) {
    auto primeiro = Trava();
    auto segundo = Trava();
    ASSERT_TRUE(primeiro->Toma("001", 1));
    ASSERT_FALSE(segundo->Toma("001", 1));
    primeiro->Solta();
    EXPECT_TRUE(segundo->Toma("001", 1));
    EXPECT_FALSE(primeiro->Toma("001", 1));
    segundo.reset();
    EXPECT_TRUE(primeiro->Toma("001", 1));
}

// The monitor makes no table at run time: the installer's upgrade gives them to an older database.
TEST_F(TravaCaixaTest, ADatabaseMadeBeforeTheTablesGetsThemFromTheUpgrade) {
    {
        SqlSession sessao(database_.Path(), TestDatabase::ServerPassword());
        sessao.Execute("drop table monitor_caixa");
        sessao.Execute("drop table monitor_caixa_dono");
    }
    EXPECT_THROW(Trava()->Toma("001", 1), db::FirebirdError);
    dbtools::CreateOptions banco;
    banco.database = database_.Path();
    banco.password = TestDatabase::ServerPassword();
    EXPECT_EQ(dbtools::UpgradeDatabase(banco),
              (std::vector<std::string>{"MONITOR_CAIXA", "MONITOR_CAIXA_DONO"}));
    auto primeiro = Trava();
    auto segundo = Trava();
    EXPECT_TRUE(primeiro->Toma("001", 1));
    EXPECT_FALSE(segundo->Toma("001", 1));
}

}  // namespace
