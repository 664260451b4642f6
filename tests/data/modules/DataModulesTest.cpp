// The program's start-up on a real embedded database: the connection from
// config.ini, then the terminal settings from ArqVerifica.ini.
#include "data/modules/DataModules.h"

#include <gtest/gtest.h>

#include <fstream>

#include "data/recordset/Contexto.h"
#include "data/ui/ScriptedUserInterface.h"
#include "tests/support/TestDatabase.h"

namespace {

using ui::ScriptedUserInterface;

// Binary mode writes the \r\n line ends exactly as given.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// While the modules live, the context points at their connection; destroying them resets it to
// nullptr. With no mask in ArqVerifica.ini, gMascaraDec takes the default shown. A normal start
// shows no message box at all.
TEST(DataModules, OpensTheConfiguredDatabaseAndReadsTheTerminal) {
    TestDatabase database;
    const auto folder = database.Folder() / "programa";
    std::filesystem::create_directories(folder);
    WriteFile(folder / "config.ini",
              "[DADOS]\r\nPATH=" + database.Path() + "\r\nUSUARIO=SYSDBA\r\nSENHA=x\r\n");
    WriteFile(folder / "ArqVerifica.ini", "[PAFECF]\r\nCAIXA=007\r\n");

    ScriptedUserInterface boxes;
    db::Contexto ctx(boxes);
    {
        const auto modules = db::CreateDataModules(ctx, folder);
        ASSERT_NE(modules, nullptr);
        EXPECT_EQ(ctx.conexao, &modules->conexao->ConexaoDBX);
        ASSERT_NE(modules->PAFECF, nullptr);
        EXPECT_EQ(modules->PAFECF->gCaixa, "007");
        EXPECT_EQ(modules->PAFECF->gMascaraDec, "###,###,###,##0.00");
    }
    EXPECT_EQ(ctx.conexao, nullptr);  // closed with the modules
    EXPECT_TRUE(boxes.Calls().empty());
}

// config.ini names only a missing file, with no user or password. CreateDataModules returns
// nullptr after exactly one warning that begins with "Erro: ", and no other interface call.
TEST(DataModules, AnUnreachableDatabaseStopsWithOneMessage) {
    TestDatabase database;
    const auto folder = database.Folder() / "programa";
    std::filesystem::create_directories(folder);
    WriteFile(folder / "config.ini", "[DADOS]\r\nPATH=" + (folder / "nao-existe.fdb").string() + "\r\n");

    ScriptedUserInterface boxes;
    db::Contexto ctx(boxes);
    EXPECT_EQ(db::CreateDataModules(ctx, folder), nullptr);
    const auto warnings = boxes.Texts(ScriptedUserInterface::Kind::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("Erro: ", 0), 0u);
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

}  // namespace
