// The terminal settings read against a fresh database of the real schema.
#include "data/modules/FuncoesPAFBancoDb.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "data/modules/InMemoryTables.h"
#include "data/recordset/ClientDataSet.h"
#include "data/recordset/Connection.h"
#include "data/recordset/Contexto.h"
#include "data/settings/IniFile.h"
#include "data/ui/ScriptedUserInterface.h"
#include "data/util/Library.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDatabase.h"

namespace {

using settings::TFuncoesPAF;

// Fixture for TFuncoesPAF reading its settings from one shared database; each test starts with
// CONFIG_PDV and BICOS_ABASTEC emptied, so rows from an earlier test never leak into the next.
class FuncoesPAFBancoDbTest : public ::testing::Test {
  protected:
    // The database is built once for the whole suite, and every test opens its own connection to
    // it.
    static void SetUpTestSuite() { database_ = std::make_unique<TestDatabase>(); }
    static void TearDownTestSuite() { database_.reset(); }

    // The connection must be open and set on the context before the DELETE statements run, since
    // they go through connection_.
    FuncoesPAFBancoDbTest() {
        connection_.Open({database_->Path(), "SYSDBA", TestDatabase::ServerPassword()});
        ctx_.conexao = &connection_;
        connection_.Execute("DELETE FROM CONFIG_PDV");
        connection_.Execute("DELETE FROM BICOS_ABASTEC");
    }
    ~FuncoesPAFBancoDbTest() override { connection_.Close(); }

    // Builds a new TFuncoesPAF on each call, bound to the database source and the nozzle table,
    // and reads the settings at once; two calls give two independent readings of the same folder.
    std::unique_ptr<TFuncoesPAF> Read() {
        auto paf = std::make_unique<TFuncoesPAF>(db::BancoFuncoesPAF(ctx_, *bicos_), folder_.Path());
        paf->LeArquivoINI();
        return paf;
    }

    static std::unique_ptr<TestDatabase> database_;
    db::Connection connection_;
    ui::ScriptedUserInterface caixas_;
    db::Contexto ctx_{caixas_};
    // Folder where the settings file is looked for; it starts empty, so tests that write no file
    // exercise the database-only path.
    TempFolder folder_;
    // Nozzle table the reading fills; it is shared with the TFuncoesPAF so the test can inspect it
    // after Read.
    std::unique_ptr<db::TClientDataSet> bicos_ = db::CriaTabelaBicos();
};

std::unique_ptr<TestDatabase> FuncoesPAFBancoDbTest::database_;

// With no file and no CONFIG_PDV row, the texts and numbers fall back to empty or zero, while gGT
// reads "0" and the three mode flags start true.
TEST_F(FuncoesPAFBancoDbTest, NoFileAndEmptyConfigPdv) {
    const auto paf = Read();
    EXPECT_EQ(paf->gPortaECF, "");
    EXPECT_EQ(paf->gModeloECF, 0);
    EXPECT_EQ(paf->gBaudRateECF, 0);
    EXPECT_FALSE(paf->gHardFlowECF);
    EXPECT_EQ(paf->gGT, "0");
    EXPECT_TRUE(paf->gDAVPV && paf->gPosto && paf->gRestaurante);
    EXPECT_EQ(paf->gCaixa, "");
    EXPECT_EQ(paf->gMascaraDec, "");
    EXPECT_TRUE(bicos_->IsEmpty());
}

// With no file, the serial settings come from the first CONFIG_PDV row; HARDFLOW 0 reads as false
// and SOFTFLOW 5 as true, so any nonzero value counts as on.
TEST_F(FuncoesPAFBancoDbTest, NoFileTakesTheFirstConfigPdvRow) {
    connection_.Execute(
        "INSERT INTO CONFIG_PDV (ID, PORTA, MODELO, BAUDRATE, DATABITS, PARITY, STOPBITS, HANDSHAKING, "
        "HARDFLOW,"
        " SOFTFLOW) VALUES (1, 'COM2', 7, 38400, 8, 1, 2, 3, 0, 5)");
    const auto paf = Read();
    EXPECT_EQ(paf->gPortaECF, "COM2");
    EXPECT_EQ(paf->gModeloECF, 7);
    EXPECT_EQ(paf->gBaudRateECF, 38400);
    EXPECT_EQ(paf->gDataBitsECF, 8);
    EXPECT_EQ(paf->gParityECF, 1);
    EXPECT_EQ(paf->gStopBitsECF, 2);
    EXPECT_EQ(paf->gHandShakingECF, 3);
    EXPECT_FALSE(paf->gHardFlowECF);
    EXPECT_TRUE(paf->gSoftFlowECF);
}

// The file names three nozzles but the table has two rows, so only two are loaded; the row
// appended beforehand with TANQUE 9 is gone, so reading empties the table first.
TEST_F(FuncoesPAFBancoDbTest, NozzlesUpToTheCountOfBicosAbastec) {
    connection_.Execute("INSERT INTO BICOS_ABASTEC (ID, BICO_CONCENTRADOR) VALUES (1, '01')");
    connection_.Execute("INSERT INTO BICOS_ABASTEC (ID, BICO_CONCENTRADOR) VALUES (2, '02')");
    settings::IniFile ini(folder_ / "ArqVerifica.ini");
    // Each value is stored encoded with the settings key, in the POSTO section where the reader
    // looks.
    const auto put = [&ini](const std::string& key, const std::string& value) {
        ini.WriteString("POSTO", key, util::CodificaTexto(value, settings::kChaveArqVerifica));
    };
    for (const char* n : {"1", "2", "3"}) {
        put(std::string("TANQUE_") + n, n);
        // BOMBA_n is "1" followed by n, so nozzle 1 reads back as pump 11.
        put(std::string("BOMBA_") + n, std::string("1") + n);
        put(std::string("BICO_") + n, std::string("0") + n);
    }
    bicos_->Append();
    bicos_->FieldByName("TANQUE").SetAsInteger(9);
    bicos_->Post();

    const auto paf = Read();
    ASSERT_EQ(bicos_->RecordCount(), 2);
    bicos_->First();
    EXPECT_EQ(bicos_->FieldByName("TANQUE").AsInteger(), 1);
    EXPECT_EQ(bicos_->FieldByName("BOMBA").AsInteger(), 11);
    EXPECT_EQ(bicos_->FieldByName("BICO").AsString(), "01");
    bicos_->Next();
    EXPECT_EQ(bicos_->FieldByName("TANQUE").AsInteger(), 2);
    EXPECT_EQ(bicos_->FieldByName("BICO").AsString(), "02");
    // Once this file exists the decimal mask takes this pattern, though the file never names it.
    EXPECT_EQ(paf->gMascaraDec, "###,###,###,##0.00");
}

// A missing connection must raise both when only the database is consulted and when a PAFECF
// section is present in the file.
TEST_F(FuncoesPAFBancoDbTest, WithoutConnectionTheErrorReachesTheCaller) {
    ctx_.conexao = nullptr;
    EXPECT_THROW(Read(), std::exception);
    WriteBytes(folder_ / "ArqVerifica.ini", "[PAFECF]\r\nCAIXA=001\r\n");
    EXPECT_THROW(Read(), std::exception);
}

}  // namespace
