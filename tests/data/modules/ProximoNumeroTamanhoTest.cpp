// ProximoNumeroTamanho on a table the shared schema does not carry.
#include <gtest/gtest.h>

#include "data/modules/LibraryDb.h"
#include "data/recordset/Contexto.h"
#include "data/ui/ScriptedUserInterface.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/support/TestDatabase.h"

namespace {

// The result is one above the highest NUMERO, not the row count or the last row inserted: with 41
// and 7 stored it is 42, and on an empty table it is 1.
TEST(ProximoNumeroTamanho, IsOneAboveTheHighestNumber) {
    // The table is created in a scratch database built for this test alone.
    ScratchDatabase database(
        {"CREATE TABLE PRODUTO_TAMANHO (ID INTEGER NOT NULL PRIMARY KEY, NUMERO INTEGER)"});
    db::Connection connection;
    connection.Open({database.Path(), "SYSDBA", TestDatabase::ServerPassword()});
    ui::ScriptedUserInterface caixas;
    db::Contexto ctx(caixas);
    ctx.conexao = &connection;
    EXPECT_EQ(db::ProximoNumeroTamanho(ctx), 1);
    connection.Execute("INSERT INTO PRODUTO_TAMANHO VALUES (1, 41)");
    connection.Execute("INSERT INTO PRODUTO_TAMANHO VALUES (2, 7)");
    EXPECT_EQ(db::ProximoNumeroTamanho(ctx), 42);
    connection.Close();
}

}  // namespace
