// config.ini and the one connection, in a temp folder standing for the
// executable's own.
#include "data/modules/DmConexao.h"

#include <gtest/gtest.h>

#include <fstream>

#include "data/firebird/Attachment.h"
#include "data/recordset/Contexto.h"
#include "data/settings/IniFile.h"
#include "data/ui/ScriptedUserInterface.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDatabase.h"

namespace {

namespace fs = std::filesystem;
using Kind = ui::ScriptedUserInterface::Kind;

// Each test gets its own temporary folder standing for the program folder. ctx_ is declared after
// scripted_ because members are built in declaration order and the context needs the interface.
class DmConexaoTest : public ::testing::Test {
  protected:
    // An empty database at Dados/<file> below the folder.
    std::string MakeDatabase(const char* file) {
        fs::create_directories(folder_ / "Dados");
        std::string path = (folder_ / "Dados" / file).string();
        // The creating attachment is detached at once so that TDmConexao opens the file on its
        // own.
        db::Attachment::Create({path, "SYSDBA", "x"}, "WIN1252", false).Detach();
        return path;
    }

    void WriteConfig(const std::string& text) {
        std::ofstream out(folder_ / "config.ini", std::ios::binary);
        out << text;
    }

    TempFolder temporary_{"dmconexao-"};
    const fs::path folder_ = temporary_.Path();
    ui::ScriptedUserInterface scripted_;
    db::Contexto ctx_{scripted_};
};

// With no config.ini, Create writes PATH, USUARIO and SENHA in that order. PATH is the database
// made under Dados, and the user and password are the defaults. The file has no group or other
// permission bits. The connection is open and published in the context until the module is reset.
TEST_F(DmConexaoTest, MissingFileIsCreatedWithTheThreeDefaultsAndNamesDadosGdb) {
    std::string database = MakeDatabase("DADOS.GDB");
    auto module = db::TDmConexao::Create(ctx_, folder_);
    // When Create fails, the first scripted message is printed to show why.
    ASSERT_NE(module, nullptr) << (scripted_.Calls().empty() ? "" : scripted_.Calls()[0].text);
    EXPECT_TRUE(scripted_.Calls().empty());
    EXPECT_EQ(ctx_.conexao, &module->ConexaoDBX);
    EXPECT_TRUE(module->ConexaoDBX.Connected());
    EXPECT_EQ(module->ConexaoDBX.Params().database, database);

    settings::IniFile ini(folder_ / "config.ini");
    EXPECT_EQ(ini.ReadSection("DADOS"), (std::vector<std::string>{"PATH", "USUARIO", "SENHA"}));
    EXPECT_EQ(ini.ReadString("DADOS", "PATH", ""), database);
    EXPECT_EQ(ini.ReadString("DADOS", "USUARIO", ""), "SYSDBA");
    EXPECT_EQ(ini.ReadString("DADOS", "SENHA", ""), db::kSenhaPadraoFirebird);
    fs::perms perms = fs::status(folder_ / "config.ini").permissions();
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);

    module.reset();
    EXPECT_EQ(ctx_.conexao, nullptr);
}

// With only an empty SENHA in the file, PATH resolves to the database under Dados and the user to
// SYSDBA. The empty password is kept and not replaced by the default.
TEST_F(DmConexaoTest, MissingKeysTakeTheirDefaultsAndAnEmptyPasswordStaysEmpty) {
    std::string database = MakeDatabase("ZARVELL.GDB");
    WriteConfig("[DADOS]\r\nSENHA=\r\n");
    auto module = db::TDmConexao::Create(ctx_, folder_);
    ASSERT_NE(module, nullptr) << (scripted_.Calls().empty() ? "" : scripted_.Calls()[0].text);
    EXPECT_EQ(module->sPath, database);
    EXPECT_EQ(module->sUser, "SYSDBA");
    EXPECT_EQ(module->sPass, "");
    EXPECT_EQ(module->ConexaoDBX.Params().password, "");
}

// A PATH in a folder that does not exist gives nullptr and leaves the context unset. It shows
// exactly one warning: "Erro: " followed by some text.
TEST_F(DmConexaoTest, UnreachableDatabaseShowsOneErrorAndReportsFailure) {
    WriteConfig("[DADOS]\r\nPATH=" + (folder_ / "nada" / "X.GDB").string() + "\r\n");
    auto module = db::TDmConexao::Create(ctx_, folder_);
    EXPECT_EQ(module, nullptr);
    EXPECT_EQ(ctx_.conexao, nullptr);
    std::vector<std::string> warnings = scripted_.Texts(Kind::Warning);
    ASSERT_EQ(scripted_.Calls().size(), 1u);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("Erro: ", 0), 0u) << warnings[0];
    EXPECT_GT(warnings[0].size(), 6u);
}

// A server-qualified PATH reaches the connection exactly as written, and a query through it
// returns one row from the server's database.
TEST_F(DmConexaoTest, ServerQualifiedStringIsPassedUnchanged) {
    TestDatabase database;
    WriteConfig("[DADOS]\r\nPATH=" + database.ServerPath() +
                "\r\nUSUARIO=SYSDBA\r\nSENHA=" + TestDatabase::ServerPassword() + "\r\n");
    auto module = db::TDmConexao::Create(ctx_, folder_);
    ASSERT_NE(module, nullptr) << (scripted_.Calls().empty() ? "" : scripted_.Calls()[0].text);
    EXPECT_EQ(module->ConexaoDBX.Params().database, database.ServerPath());
    EXPECT_EQ(module->ConexaoDBX.Select("SELECT 1 FROM RDB$DATABASE").rows.size(), 1u);
}

}  // namespace
