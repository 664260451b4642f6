// The upgrade of a database made before the monitor's tables: what it adds, that it is made by
// schema.sql's own statements, that a second run changes nothing, and what the monitor's check says.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/recordset/Connection.h"
#include "issuing/recuperacao/ObjetosDoMonitor.h"
#include "tests/support/SqlSession.h"
#include "tests/support/TestDatabase.h"
#include "tools/db/DatabaseCreator.h"

namespace {

// The order in which the check and the upgrade are expected to report the objects: PEDIDO_SAT,
// then its index, then the two monitor tables.
const std::vector<std::string> kTodos{"PEDIDO_SAT", "IX_PEDIDO_SAT_ETAPA", "MONITOR_CAIXA",
                                      "MONITOR_CAIXA_DONO"};

// Each test gets a fresh TestDatabase made from schema.sql, so every object starts out present. A
// test removes some of them and checks what is reported and what is re-created.
class Atualizacao : public ::testing::Test {
  protected:
    dbtools::CreateOptions Opcoes() const {
        dbtools::CreateOptions opcoes;
        opcoes.database = database_.Path();
        opcoes.password = TestDatabase::ServerPassword();
        return opcoes;
    }
    // Opens a connection of its own that lives only for the call, so no connection stays open into
    // the next step.
    std::vector<std::string> Ausentes() {
        db::Connection conexao;
        conexao.Open({database_.Path(), "SYSDBA", TestDatabase::ServerPassword()});
        return issuing::ObjetosAusentes(conexao);
    }
    // Returns the check's message, or an empty string when ConfereObjetosDoMonitor throws nothing.
    // "loja.fdb" is the name the message is expected to quote back.
    std::string Erro() {
        db::Connection conexao;
        conexao.Open({database_.Path(), "SYSDBA", TestDatabase::ServerPassword()});
        try {
            issuing::ConfereObjetosDoMonitor(conexao, "loja.fdb");
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    // Name, type, length, null flag and default of every column, as the catalogue keeps them.
    std::vector<TextRow> Colunas(const std::string& tabela) {
        SqlSession sessao(database_.Path(), TestDatabase::ServerPassword());
        return sessao.Query(
            "select trim(rf.rdb$field_name), f.rdb$field_type, f.rdb$field_length, rf.rdb$null_flag, "
            "cast(rf.rdb$default_source as varchar(100)) from rdb$relation_fields rf "
            "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
            "where rf.rdb$relation_name = ? order by rf.rdb$field_position",
            {tabela});
    }
    // Drops only the three tables. The test still expects IX_PEDIDO_SAT_ETAPA to be reported
    // missing after this, because it goes with its table.
    void Remove() {
        SqlSession sessao(database_.Path(), TestDatabase::ServerPassword());
        for (const char* tabela : {"pedido_sat", "monitor_caixa", "monitor_caixa_dono"})
            sessao.Execute(std::string("drop table ") + tabela);
    }
    TestDatabase database_;
};

TEST_F(Atualizacao, ANewDatabaseHasEverythingAndTheUpgradeLeavesItAsItIs) {
    EXPECT_TRUE(Ausentes().empty());
    EXPECT_EQ(Erro(), "");
    EXPECT_TRUE(dbtools::UpgradeDatabase(Opcoes()).empty());
}

TEST_F(Atualizacao, AnOlderDatabaseGetsTheTablesOfSchemaSqlOnceAndTheMonitorsCheckNamesTheCommand) {
    // Taken before the drop, so that the table the upgrade re-creates can be compared with the one
    // schema.sql made.
    const std::vector<TextRow> novas = Colunas("PEDIDO_SAT");
    ASSERT_FALSE(novas.empty());
    Remove();
    EXPECT_EQ(Ausentes(), kTodos);
    const std::string erro = Erro();
    EXPECT_NE(
        erro.find("loja.fdb não tem PEDIDO_SAT, IX_PEDIDO_SAT_ETAPA, MONITOR_CAIXA, MONITOR_CAIXA_DONO"),
        std::string::npos)
        << erro;
    EXPECT_NE(erro.find("monitor-db-create --atualizar loja.fdb"), std::string::npos) << erro;

    EXPECT_EQ(dbtools::UpgradeDatabase(Opcoes()), kTodos);
    EXPECT_TRUE(Ausentes().empty());
    EXPECT_EQ(Colunas("PEDIDO_SAT"), novas);
    // A second run on a complete database must add nothing.
    EXPECT_TRUE(dbtools::UpgradeDatabase(Opcoes()).empty());
}

TEST_F(Atualizacao, AMissingIndexAloneIsAdded) {
    {
        // The inner block ends the session before Ausentes and the upgrade open their own
        // connections.
        SqlSession sessao(database_.Path(), TestDatabase::ServerPassword());
        sessao.Execute("drop index ix_pedido_sat_etapa");
    }
    EXPECT_EQ(Ausentes(), std::vector<std::string>{"IX_PEDIDO_SAT_ETAPA"});
    EXPECT_EQ(dbtools::UpgradeDatabase(Opcoes()), std::vector<std::string>{"IX_PEDIDO_SAT_ETAPA"});
    EXPECT_TRUE(Ausentes().empty());
}

}  // namespace
