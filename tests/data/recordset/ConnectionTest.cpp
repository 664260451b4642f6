// The Firebird layer on a real embedded database: value round trips, the
// transaction rules and the driver's error texts.
#include "data/recordset/Connection.h"

#include <gtest/gtest.h>

#include "data/firebird/FirebirdError.h"
#include "data/firebird/Value.h"
#include "data/recordset/TransacaoAberta.h"
#include "platform/core/DateTime.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/support/TestDatabase.h"

namespace {

// One column per type the layer converts, so a single row exercises every conversion both ways.
const std::vector<std::string> kDdl = {
    "CREATE TABLE TIPOS (ID INTEGER NOT NULL PRIMARY KEY, PEQ SMALLINT, GRANDE BIGINT, REAL_ DOUBLE "
    "PRECISION,"
    " TEXTO VARCHAR(10), FIXO CHAR(3), DIA DATE, HORA TIME, MOMENTO TIMESTAMP, OBS BLOB SUB_TYPE TEXT,"
    " VALOR NUMERIC(15,4))",
};

// Each test gets a new scratch database built from kDdl, so rows never carry over; database_ is
// declared first, so it exists before the constructor body opens the connection.
class ConnectionTest : public ::testing::Test {
  protected:
    ConnectionTest() : database_(kDdl) {
        connection_.Open({database_.Path(), "SYSDBA", TestDatabase::ServerPassword()});
    }
    ~ConnectionTest() override { connection_.Close(); }

    ScratchDatabase database_;
    db::Connection connection_;
};

// Integers come back as int64, DOUBLE and NUMERIC as double, DATE, TIME and TIMESTAMP as double
// day counts, and texts and text blobs as strings.
TEST_F(ConnectionTest, EveryTypeRoundTripsExactly) {
    const rtl::TDateTime moment = rtl::EncodeDateTime(2024, 2, 29, 23, 59, 58, 987);
    const std::string longText(100000, 'x');
    // The eleven positional parameters fill the columns in order; 1899-12-29 is one day before day
    // zero, which is why DIA reads back as -1.0.
    connection_.Execute("INSERT INTO TIPOS VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                        {std::int64_t{1}, std::int64_t{-7}, std::int64_t{9000000000LL}, 1.25,
                         std::string("ação"), std::string("Ç"), rtl::EncodeDate(1899, 12, 29),
                         rtl::EncodeTime(6, 30, 0, 5), moment, longText + "é", 12.3456});
    db::RowSet rows = connection_.Select("SELECT * FROM TIPOS WHERE ID = ?", {std::int64_t{1}});
    ASSERT_EQ(rows.rows.size(), 1u);
    const auto& r = rows.rows[0];
    EXPECT_EQ(std::get<std::int64_t>(r[1]), -7);
    EXPECT_EQ(std::get<std::int64_t>(r[2]), 9000000000LL);
    EXPECT_EQ(std::get<double>(r[3]), 1.25);
    EXPECT_EQ(std::get<std::string>(r[4]), "ação");
    EXPECT_EQ(std::get<std::string>(r[5]), "Ç  ");  // CHAR(3): three characters, blanks kept
    EXPECT_EQ(std::get<double>(r[6]), -1.0);
    EXPECT_DOUBLE_EQ(std::get<double>(r[7]), rtl::EncodeTime(6, 30, 0, 5));
    // The timestamp is decoded part by part, so losing even the 987 milliseconds would fail the
    // comparison.
    rtl::DateTimeParts p = rtl::DecodeDateTime(std::get<double>(r[8]));
    EXPECT_EQ((std::vector<int>{p.year, p.month, p.day, p.hour, p.minute, p.second, p.millisecond}),
              (std::vector<int>{2024, 2, 29, 23, 59, 58, 987}));
    EXPECT_EQ(std::get<std::string>(r[9]), longText + "é");
    EXPECT_DOUBLE_EQ(std::get<double>(r[10]), 12.3456);
    // Stored in the database's own character set (one byte for the "é").
    db::RowSet stored = connection_.Select("SELECT OCTET_LENGTH(OBS), OCTET_LENGTH(TEXTO) FROM TIPOS");
    // 100000 'x' plus the 'é' make 100001 bytes, and "ação" makes 4, one byte per character.
    EXPECT_EQ(std::get<std::int64_t>(stored.rows.at(0)[0]), 100001);
    EXPECT_EQ(std::get<std::int64_t>(stored.rows.at(0)[1]), 4);
    // The column metadata reports CHAR(3) as fixed text of length 3.
    EXPECT_EQ(rows.columns[5].kind, db::ColumnKind::FixedText);
    EXPECT_EQ(rows.columns[5].length, 3);
}

// Only ID is given, so every selected column must come back as a null Value, not an empty text,
// zero or day zero.
TEST_F(ConnectionTest, NullsComeBackAsNull) {
    connection_.Execute("INSERT INTO TIPOS (ID) VALUES (?)", {std::int64_t{2}});
    db::RowSet rows = connection_.Select("SELECT FIXO, OBS, DIA FROM TIPOS");
    for (const db::Value& v : rows.rows.at(0)) EXPECT_TRUE(db::IsNull(v));
}

// A second connection sees what this one commits: a statement with no explicit transaction shows
// at once, one inside StartTransaction does not, and after Rollback its row is gone.
TEST_F(ConnectionTest, StatementsOutsideTheExplicitTransactionCommitAtOnce) {
    db::Connection other;
    other.Open({database_.Path(), "SYSDBA", TestDatabase::ServerPassword()});
    connection_.Execute("INSERT INTO TIPOS (ID) VALUES (1)");
    EXPECT_EQ(other.Select("SELECT ID FROM TIPOS").rows.size(), 1u);

    db::TTransactionDesc desc{7, 0, db::TTransIsolationLevel::xilReadCommitted};
    connection_.StartTransaction(desc);
    connection_.Execute("INSERT INTO TIPOS (ID) VALUES (2)");
    EXPECT_TRUE(connection_.InTransaction());
    EXPECT_EQ(other.Select("SELECT ID FROM TIPOS").rows.size(), 1u);  // not yet committed
    connection_.Rollback(desc);
    EXPECT_FALSE(connection_.InTransaction());
    EXPECT_EQ(connection_.Select("SELECT ID FROM TIPOS").rows.size(), 1u);
    other.Close();
}

// The FirebirdError carries the server's message, which names the missing table, and a nonzero
// code.
TEST_F(ConnectionTest, DriverErrorsCarryTheServerText) {
    try {
        connection_.Execute("INSERT INTO NAO_EXISTE (ID) VALUES (1)");
        FAIL() << "no error";
    } catch (const db::FirebirdError& e) {
        EXPECT_NE(std::string(e.what()).find("NAO_EXISTE"), std::string::npos) << e.what();
        EXPECT_NE(e.ErrorCode(), 0);
    }
    // Opening a path inside a folder that does not exist throws and leaves the connection
    // unconnected.
    db::Connection missing;
    EXPECT_THROW(missing.Open({(database_.Folder() / "none" / "X.GDB").string(), "SYSDBA", "x"}),
                 db::FirebirdError);
    EXPECT_FALSE(missing.Connected());
}

// A repeated name gets _1, _2 by its order of repetition, so the first column keeps plain ID.
TEST_F(ConnectionTest, DuplicateColumnNamesGetASuffix) {
    db::RowSet rows = connection_.Select("SELECT a.ID, b.ID, a.ID FROM TIPOS a, TIPOS b");
    ASSERT_EQ(rows.columns.size(), 3u);
    EXPECT_EQ(rows.columns[1].name, "ID_1");
    EXPECT_EQ(rows.columns[2].name, "ID_2");
}

TEST_F(ConnectionTest, CountsStatementsAndCommits) {
    // Counters are compared as differences from this snapshot taken at the start.
    const db::Connection::Contagem start = connection_.Contadores();
    // Alone, each statement is its own committed transaction.
    connection_.Execute("INSERT INTO TIPOS (ID) VALUES (20)");
    connection_.Select("SELECT ID FROM TIPOS");
    EXPECT_EQ(connection_.Contadores().statements - start.statements, 2u);
    EXPECT_EQ(connection_.Contadores().commits - start.commits, 2u);
    // In the explicit transaction they share its one commit; a rollback commits nothing.
    db::TTransactionDesc desc{7, 0, db::TTransIsolationLevel::xilReadCommitted};
    // Two rounds of two statements add four statements, but only the committed round adds a
    // commit: 2 + 4 = 6 statements and 2 + 1 = 3 commits.
    for (bool commit : {true, false}) {
        connection_.StartTransaction(desc);
        connection_.Execute("UPDATE TIPOS SET PEQ = 1 WHERE ID = 20");
        connection_.Select("SELECT PEQ FROM TIPOS WHERE ID = 20");
        commit ? connection_.Commit(desc) : connection_.Rollback(desc);
    }
    EXPECT_EQ(connection_.Contadores().statements - start.statements, 6u);
    EXPECT_EQ(connection_.Contadores().commits - start.commits, 3u);
}

// A transaction held for a scope: stored when confirmed, rolled back when the scope is left by an
// error, and the caller sees that error even when the connection is lost with it and the rollback
// fails too.
TEST_F(ConnectionTest, AnOpenTransactionEndsWithItsScopeAndNeverHidesTheError) {
    // A default descriptor; the same one goes to StartTransaction and to the scope guard.
    const db::TTransactionDesc descricao{};
    // The guard is destroyed while the exception unwinds, rolling back the insert of ID 1, so no
    // transaction remains open afterwards.
    EXPECT_THROW(
        {
            connection_.StartTransaction(descricao);
            db::TransacaoAberta transacao(connection_, descricao);
            connection_.Execute("INSERT INTO TIPOS (ID) VALUES (1)");
            throw std::runtime_error("recusada");
        },
        std::runtime_error);
    EXPECT_FALSE(connection_.InTransaction());
    {
        connection_.StartTransaction(descricao);
        db::TransacaoAberta transacao(connection_, descricao);
        connection_.Execute("INSERT INTO TIPOS (ID) VALUES (2)");
        transacao.Confirma();
    }
    EXPECT_FALSE(connection_.InTransaction());
    const db::RowSet guardadas = connection_.Select("SELECT ID FROM TIPOS");
    ASSERT_EQ(guardadas.rows.size(), 1u);
    EXPECT_EQ(db::ValueToInt(guardadas.rows[0][0]), 2);

    db::Connection perdida;
    perdida.Open({database_.Path(), "SYSDBA", TestDatabase::ServerPassword()});
    // CURRENT_CONNECTION gives this attachment's identifier, used below to end it from the other
    // connection.
    const db::Value id = perdida.Select("SELECT CURRENT_CONNECTION FROM RDB$DATABASE").rows.at(0).at(0);
    // The guard's rollback cannot succeed once the attachment is gone, yet the logic_error thrown
    // in the scope reaches the catch with its own text.
    try {
        perdida.StartTransaction(descricao);
        db::TransacaoAberta transacao(perdida, descricao);
        perdida.Execute("INSERT INTO TIPOS (ID) VALUES (3)");
        // Another attachment ends this one, as a server going away would.
        connection_.Execute("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?", {id});
        throw std::logic_error("o erro original");
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "o erro original");
    }
    // ID 3 was never committed, so the other connection does not find it.
    EXPECT_TRUE(connection_.Select("SELECT ID FROM TIPOS WHERE ID = 3").rows.empty());
}

}  // namespace
