// Two terminals of two shops in one process: each monitor core works in its own context (its own
// database, company, boxes and clock), and neither reaches into the other's.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "data/recordset/Contexto.h"
#include "data/ui/ScriptedUserInterface.h"
#include "monitor/core/ModulosMonitor.h"
#include "monitor/core/MonitorSAT.h"
#include "tests/monitor/core/MonitorFixture.h"
#include "tests/support/TestDatabase.h"

namespace {

using Kind = ui::ScriptedUserInterface::Kind;

// The coupon keys a shop's database holds, each after the number of the sale it was issued for.
std::vector<std::string> Cupons(const TestDatabase& database) {
    std::vector<std::string> cupons;
    const db::RowSet linhas = ConsultaNoBanco(database,
                                              "select numdav, chave_nfe from pedido where chave_nfe is not "
                                              "null and chave_nfe <> '' order by numdav");
    for (const auto& linha : linhas.rows)
        cupons.push_back(db::ValueToText(linha.at(0)) + " " + db::ValueToText(linha.at(1)));
    return cupons;
}

double DataEntrega(const TestDatabase& database, const std::string& numDav) {
    return db::ValueToDouble(
        ConsultaNoBanco(database, "select data_entrega from pedido where numdav = ?", {numDav})
            .rows.at(0)
            .at(0));
}

// The fixture is the first shop (terminal 001, the emulated SAT); the second shop, terminal 002 on a
// database of its own, is made here as the program's entry point makes one: its boxes, its context,
// its modules and its core. The one emulated device serves both, as a shared SAT would.
class DoisContextos : public MonitorTest {
  protected:
    void IniciaSegunda() {
        pasta2_ = PreparaPrograma(database2_, "002");
        modulos2_ = monitor::CriaModulos(ctx2_, pasta2_);
        ASSERT_NE(modulos2_, nullptr) << ::testing::PrintToString(ui2_.Texts(Kind::Warning));
        monitor2_ = std::make_unique<monitor::MonitorSAT>(
            *modulos2_, pasta2_, visor2_, monitor::OpcoesMonitor{std::chrono::milliseconds(0)});
        ASSERT_TRUE(monitor2_->FormShow()) << ::testing::PrintToString(ui2_.Texts(Kind::Error));
        // The printer port column is too short for a test folder's path.
        modulos2_->fiscal->FiscalPosPrinter1.SetPorta((pasta2_ / "impressora.prn").string());
    }

    void TearDown() override {
        monitor2_.reset();
        modulos2_.reset();
        MonitorTest::TearDown();
    }

    TestDatabase database2_{true};
    std::filesystem::path pasta2_;
    std::vector<std::string> eventos2_;
    VisorGravado visor2_{eventos2_};
    ui::ScriptedUserInterface ui2_;
    db::Contexto ctx2_{ui2_};
    std::unique_ptr<monitor::ModulosMonitor> modulos2_;
    std::unique_ptr<monitor::MonitorSAT> monitor2_;
};

TEST_F(DoisContextos, TwoShopsInOneProcessIssueASaleEachInTheirOwnDatabase) {
    ctx_.relogio = [] { return rtl::EncodeDateTime(2026, 12, 14, 10, 0, 0, 0); };
    ctx2_.relogio = [] { return rtl::EncodeDateTime(2026, 12, 15, 11, 0, 0, 0); };
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ASSERT_NO_FATAL_FAILURE(IniciaSegunda());
    EXPECT_NE(ctx_.conexao, ctx2_.conexao);
    EXPECT_EQ(ctx_.conexao->Params().database, database_->Path());
    EXPECT_EQ(ctx2_.conexao->Params().database, database2_.Path());
    EXPECT_EQ(ctx_.idEmpresa, 1);
    EXPECT_EQ(ctx2_.idEmpresa, 1);

    Venda("um.txt", "UM-1", "001");
    EscreveVenda(pasta2_, "dois.txt", "DOIS-1", "002");
    EXPECT_TRUE(monitor_->Timer1Timer()) << ::testing::PrintToString(ui_.Texts(Kind::Error));
    EXPECT_TRUE(monitor2_->Timer1Timer()) << ::testing::PrintToString(ui2_.Texts(Kind::Error));

    EXPECT_NE(Retorno("UM-1").find("||6000|"), std::string::npos) << Retorno("UM-1");
    EXPECT_NE(LeRetorno(pasta2_, "DOIS-1").find("||6000|"), std::string::npos)
        << LeRetorno(pasta2_, "DOIS-1");
    // Each database holds its own coupon only.
    const std::vector<std::string> cupons1 = Cupons(*database_), cupons2 = Cupons(database2_);
    ASSERT_EQ(cupons1.size(), 1u) << ::testing::PrintToString(cupons1);
    ASSERT_EQ(cupons2.size(), 1u) << ::testing::PrintToString(cupons2);
    EXPECT_EQ(cupons1[0].rfind("UM-1 ", 0), 0u) << cupons1[0];
    EXPECT_EQ(cupons2[0].rfind("DOIS-1 ", 0), 0u) << cupons2[0];
    EXPECT_NE(cupons1[0].substr(5), cupons2[0].substr(7));  // two coupons of the one device
    // Each sale was dated by its own context's clock.
    EXPECT_DOUBLE_EQ(DataEntrega(*database_, "UM-1"), rtl::EncodeDate(2026, 12, 14));
    EXPECT_DOUBLE_EQ(DataEntrega(database2_, "DOIS-1"), rtl::EncodeDate(2026, 12, 15));
    // Every box went to the context of the terminal it concerned: none at all here.
    EXPECT_TRUE(ui_.Texts(Kind::Error).empty());
    EXPECT_TRUE(ui2_.Texts(Kind::Error).empty());
}

}  // namespace
