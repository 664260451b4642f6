// The record-set chain and its one write path on a real embedded database.
#include "data/recordset/GravaAlteracoes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>

#include "data/firebird/Attachment.h"
#include "data/firebird/FirebirdError.h"
#include "data/recordset/Contexto.h"
#include "data/recordset/DataSetProvider.h"
#include "data/recordset/SQLQuery.h"
#include "data/recordset/TransacaoDeGravacao.h"
#include "data/ui/ScriptedUserInterface.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/support/TestDatabase.h"

namespace {

using db::TFieldType;

// ITEM gets defaults on PRECO and STATUS so tests can tell written columns from defaulted ones,
// and the triggers make a commit fail on demand; PAI's one row gives the join a COO of 77.
const std::vector<std::string> kDdl = {
    "CREATE TABLE PAI (ID INTEGER NOT NULL PRIMARY KEY, COO INTEGER)",
    "CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, IDPAI INTEGER, NOME VARCHAR(10), SIGLA CHAR(3),"
    " PRECO DOUBLE PRECISION DEFAULT 9.5, STATUS VARCHAR(5) DEFAULT 'NOVO', MOMENTO TIMESTAMP)",
    "CREATE EXCEPTION E_FALHA 'falha simulada no commit'",
    // A row whose STATUS becomes FALHA makes its transaction's commit fail
    // after the row was written (and locked).
    "CREATE TRIGGER ITEM_FALHA FOR ITEM AFTER UPDATE AS DECLARE X INTEGER; BEGIN"
    " IF (NEW.STATUS = 'FALHA') THEN X = RDB$SET_CONTEXT('USER_TRANSACTION', 'FALHA', '1'); END",
    "CREATE TRIGGER FALHA_COMMIT ON TRANSACTION COMMIT AS BEGIN"
    " IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'FALHA') = '1') THEN EXCEPTION E_FALHA; END",
    "INSERT INTO PAI VALUES (1, 77)",
};

// Query, provider and record set for ITEM, joined with its parent's COO, as
// the data modules declare them.
struct ItemDataSets {
    // `idFlags` and `idPaiType` let a test declare the record set wrongly.
    explicit ItemDataSets(db::Connection& connection, unsigned idFlags = db::kKeyField,
                          TFieldType idPaiType = TFieldType::ftInteger)
        : QryItens(&connection), DspItens(QryItens, "DspItens") {
        // The query joins PAI for COO, so the record set carries a column ITEM lacks; the table to
        // write to comes from OnGetTableName, not from the SQL.
        QryItens.SetSQL({"select item.*, pai.coo from item", "left join pai on pai.id = item.idpai",
                         "where item.id = :pID"});
        // Names ITEM as the table updates go to, since the query reads two tables.
        DspItens.OnGetTableName = [] { return std::string("ITEM"); };
        CdsItens.SetProvider(&DspItens);
        // ID is the key and required, so a new record without an ID fails with the required-field
        // message.
        CdsItens.AddField("ID", TFieldType::ftInteger, 0, idFlags).SetRequired(true);
        // A text IDPAI needs a size, ten here; the other types take size 0.
        CdsItens.AddField("IDPAI", idPaiType, idPaiType == TFieldType::ftString ? 10 : 0);
        CdsItens.AddField("NOME", TFieldType::ftString, 10);
        CdsItens.AddField("SIGLA", TFieldType::ftFixedChar, 3);
        CdsItens.AddField("PRECO", TFieldType::ftFloat);
        CdsItens.AddField("STATUS", TFieldType::ftString, 5);
        CdsItens.AddField("MOMENTO", TFieldType::ftTimeStamp);
        // Marked as joined, so the value is read but never written back, as the update test
        // checks.
        CdsItens.AddField("COO", TFieldType::ftInteger, 0, db::kJoinedField);
    }

    // Rewrite shape.
    bool Dados_Itens(int id) {
        // Everything is closed and the parameters cleared before the SQL is set again, so
        // FetchParams rebuilds pID from the new text with nothing left from earlier.
        CdsItens.Close();
        CdsItens.Params().Clear();
        QryItens.Close();
        QryItens.SetSQL({"select item.*, pai.coo from item", "left join pai on pai.id = item.idpai",
                         "where item.id = :pID"});
        CdsItens.FetchParams();
        CdsItens.ParamByName("pID").SetAsInteger(id);
        CdsItens.Open();
        // True when a row with that ID exists; with ID 0 the set opens empty and ready for
        // appends.
        return CdsItens.RecordCount() > 0;
    }

    // Declared in this order so the query exists before the provider built on it, and both before
    // the record set that points at the provider.
    db::TSQLQuery QryItens;
    db::TDataSetProvider DspItens;
    db::TClientDataSet CdsItens{"CdsItens"};
};

// New scratch database per test; scripted_ records every message a save shows, so tests can tell
// shown failures from silent ones.
class GravaAlteracoesTest : public ::testing::Test {
  protected:
    GravaAlteracoesTest() : database_(kDdl) {
        connection_.Open({database_.Path(), "SYSDBA", TestDatabase::ServerPassword()});
        ctx_.conexao = &connection_;
    }
    ~GravaAlteracoesTest() override { connection_.Close(); }

    // Reads over a new connection of its own, so only committed rows are seen and the test
    // connection's transaction state is untouched.
    db::RowSet Rows(const std::string& sql) {
        db::Connection reader;
        reader.Open({database_.Path(), "SYSDBA", TestDatabase::ServerPassword()});
        return reader.Select(sql);
    }

    // Leaves the record in insert state without posting, so GravaAlteracoes must post it; the
    // lower-case "id" shows field lookup ignores case.
    void AppendItem(ItemDataSets& sets, int id, const std::string& nome) {
        sets.CdsItens.Append();
        sets.CdsItens.FieldByName("id").SetAsInteger(id);
        sets.CdsItens.FieldByName("NOME").SetAsString(nome);
    }

    ScratchDatabase database_;
    db::Connection connection_;
    ui::ScriptedUserInterface scripted_;
    db::Contexto ctx_{scripted_};
};

// The insert lists only the fields set, so PRECO and STATUS take the defaults 9.5 and 'NOVO' and
// MOMENTO stays null.
TEST_F(GravaAlteracoesTest, InsertWritesOnlyAssignedFieldsSoTableDefaultsApply) {
    ItemDataSets sets(connection_);
    EXPECT_FALSE(sets.Dados_Itens(0));
    EXPECT_TRUE(sets.CdsItens.Active());
    AppendItem(sets, 10, "uma descrição longa");  // cut to 10 characters
    sets.CdsItens.FieldByName("SIGLA").SetAsString("S");
    EXPECT_TRUE(db::GravaAlteracoes(ctx_, sets.CdsItens));
    EXPECT_TRUE(scripted_.Calls().empty());
    // A successful save empties the change log.
    EXPECT_EQ(sets.CdsItens.ChangeCount(), 0);

    db::RowSet rows = Rows("SELECT NOME, SIGLA, PRECO, STATUS, MOMENTO FROM ITEM WHERE ID = 10");
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(std::get<std::string>(rows.rows[0][0]), "uma descri");
    // CHAR(3) pads "S" with two blanks.
    EXPECT_EQ(std::get<std::string>(rows.rows[0][1]), "S  ");
    EXPECT_EQ(std::get<double>(rows.rows[0][2]), 9.5);
    EXPECT_EQ(std::get<std::string>(rows.rows[0][3]), "NOVO");
    EXPECT_TRUE(db::IsNull(rows.rows[0][4]));
}

// The update names only changed columns and finds the row by key, so the NOME another statement
// wrote after loading survives, and PAI's COO stays 77 though the joined field was changed.
TEST_F(GravaAlteracoesTest, UpdateWritesChangedFieldsByKeyAndNeverTheJoinedColumn) {
    connection_.Execute("INSERT INTO ITEM (ID, IDPAI, NOME, PRECO) VALUES (5, 1, 'antes', 1)");
    ItemDataSets sets(connection_);
    ASSERT_TRUE(sets.Dados_Itens(5));
    EXPECT_EQ(sets.CdsItens.FieldByName("COO").AsInteger(), 77);
    EXPECT_EQ(sets.CdsItens.FieldByName("SIGLA").AsString(), "");

    // Another program changes NOME meanwhile; our save changes PRECO only.
    connection_.Execute("UPDATE ITEM SET NOME = 'outro' WHERE ID = 5");
    sets.CdsItens.Edit();
    sets.CdsItens.FieldByName("PRECO").SetAsFloat(2.5);
    sets.CdsItens.FieldByName("COO").SetAsInteger(999);
    EXPECT_TRUE(db::GravaAlteracoes(ctx_, sets.CdsItens));

    db::RowSet rows =
        Rows("SELECT i.NOME, i.PRECO, p.COO FROM ITEM i JOIN PAI p ON p.ID = i.IDPAI WHERE i.ID = 5");
    EXPECT_EQ(std::get<std::string>(rows.rows.at(0)[0]), "outro");
    EXPECT_EQ(std::get<double>(rows.rows[0][1]), 2.5);
    EXPECT_EQ(std::get<std::int64_t>(rows.rows[0][2]), 77);
}

// Changes are applied in log order and stop at the first one the database refuses; that record and
// everything after it stay in the log, giving a ChangeCount of 2.
TEST_F(GravaAlteracoesTest, RefusedChangeStaysInTheLogAndIsOfferedAgain) {
    connection_.Execute("INSERT INTO ITEM (ID, NOME) VALUES (1, 'existe')");
    ItemDataSets sets(connection_);
    sets.Dados_Itens(0);
    AppendItem(sets, 2, "bom");
    sets.CdsItens.Post();
    AppendItem(sets, 1, "duplicado");  // duplicate key: refused
    sets.CdsItens.Post();
    AppendItem(sets, 3, "depois");  // after the refusal: not tried
    EXPECT_FALSE(db::GravaAlteracoes(ctx_, sets.CdsItens));
    EXPECT_TRUE(scripted_.Calls().empty());  // refusals are not reported
    EXPECT_EQ(sets.CdsItens.ChangeCount(), 2);
    EXPECT_EQ(Rows("SELECT ID FROM ITEM").rows.size(), 2u);  // the one before the refusal is committed

    // With the refused record's key corrected, the next save writes both remaining changes, so the
    // table holds IDs 1, 2, 3 and 4.
    ASSERT_TRUE(sets.CdsItens.Locate("NOME", std::string("duplicado")));
    sets.CdsItens.Edit();
    sets.CdsItens.FieldByName("ID").SetAsInteger(4);
    EXPECT_TRUE(db::GravaAlteracoes(ctx_, sets.CdsItens));
    EXPECT_EQ(sets.CdsItens.ChangeCount(), 0);
    EXPECT_EQ(Rows("SELECT ID FROM ITEM ORDER BY ID").rows.size(), 4u);
}

// Abort in BeforePost stops the save with "Operação abortada", keeps the record in insert state
// for another try and leaves no transaction open.
TEST_F(GravaAlteracoesTest, BeforePostAbortShowsOperacaoAbortadaAndWritesNothing) {
    ItemDataSets sets(connection_);
    sets.Dados_Itens(0);
    sets.CdsItens.BeforePost = [](db::TClientDataSet& ds) {
        if (ds.FieldByName("NOME").AsString().empty()) db::Abort();
    };
    sets.CdsItens.Append();
    sets.CdsItens.FieldByName("ID").SetAsInteger(8);
    EXPECT_FALSE(db::GravaAlteracoes(ctx_, sets.CdsItens));
    EXPECT_EQ(scripted_.Texts(ui::ScriptedUserInterface::Kind::Message),
              std::vector<std::string>{"Operação abortada"});
    EXPECT_EQ(sets.CdsItens.State(), db::TDataSetState::dsInsert);
    EXPECT_FALSE(connection_.InTransaction());
    EXPECT_TRUE(Rows("SELECT ID FROM ITEM").rows.empty());
}

// ID is required and was never set, so the save fails with the message naming the field.
TEST_F(GravaAlteracoesTest, RequiredFieldMustHaveAValue) {
    ItemDataSets sets(connection_);
    sets.Dados_Itens(0);
    sets.CdsItens.Append();
    sets.CdsItens.FieldByName("NOME").SetAsString("sem id");
    EXPECT_FALSE(db::GravaAlteracoes(ctx_, sets.CdsItens));
    EXPECT_EQ(scripted_.Texts(ui::ScriptedUserInterface::Kind::Message),
              std::vector<std::string>{"O campo 'ID' precisa ter um valor"});
}

// Saving with no changes, on a closed or an open set, reports success, shows nothing and leaves no
// transaction; the identifier drawn for it stays at or below 65634.
TEST_F(GravaAlteracoesTest, EmptySaveCommitsAnEmptyTransactionSilently) {
    ItemDataSets sets(connection_);
    EXPECT_TRUE(db::GravaAlteracoes(ctx_, sets.CdsItens));  // closed
    sets.Dados_Itens(0);
    EXPECT_TRUE(db::GravaAlteracoes(ctx_, sets.CdsItens));  // open, no changes
    EXPECT_TRUE(scripted_.Calls().empty());
    EXPECT_FALSE(connection_.InTransaction());
    EXPECT_LE(ctx_.transDesc.TransactionID, 65634u);
}

// The trigger makes the commit fail after the row was written and locked; the save must roll back,
// show the server's message once and keep the change in the log.
TEST_F(GravaAlteracoesTest, FailedSaveLeavesNoLockAndKeepsTheChange) {
    connection_.Execute("INSERT INTO ITEM (ID, NOME) VALUES (6, 'linha')");
    ItemDataSets sets(connection_);
    ASSERT_TRUE(sets.Dados_Itens(6));
    sets.CdsItens.Edit();
    sets.CdsItens.FieldByName("STATUS").SetAsString("FALHA");  // the commit will fail
    EXPECT_FALSE(db::GravaAlteracoes(ctx_, sets.CdsItens));
    ASSERT_EQ(scripted_.Texts(ui::ScriptedUserInterface::Kind::Message).size(), 1u);
    EXPECT_NE(scripted_.Calls()[0].text.find("falha simulada"), std::string::npos);

    // A second attachment that refuses to wait can update the row at once.
    db::Attachment other = db::Attachment::Open({database_.Path(), "SYSDBA", TestDatabase::ServerPassword()});
    // With waitOnLocks off, an update of a locked row fails at once instead of waiting, so its
    // success proves no lock remains.
    db::TransactionOptions noWait;
    noWait.waitOnLocks = false;
    db::Transaction t = other.StartTransaction(noWait);
    EXPECT_NO_THROW(other.ExecuteImmediate(t, "UPDATE ITEM SET NOME = 'outro' WHERE ID = 6"));
    t.Commit();
    other.Detach();

    // The change was not lost: fixed, it is written by the next save.
    EXPECT_EQ(sets.CdsItens.ChangeCount(), 1);
    // Any STATUS other than FALHA lets the next save's commit pass.
    sets.CdsItens.Edit();
    sets.CdsItens.FieldByName("STATUS").SetAsString("OK");
    EXPECT_TRUE(db::GravaAlteracoes(ctx_, sets.CdsItens));
    EXPECT_EQ(std::get<std::string>(Rows("SELECT STATUS FROM ITEM WHERE ID = 6").rows.at(0)[0]), "OK");
}

// A save started inside another save's BeforePost finds that save's transaction open on the same
// connection and is refused with a shown message, and afterwards no transaction is left open.
TEST_F(GravaAlteracoesTest, SaveInsideABeforePostRuleNeverLeavesATransactionOpen) {
    ItemDataSets outer(connection_);
    ItemDataSets inner(connection_);
    outer.Dados_Itens(0);
    inner.Dados_Itens(0);
    // The inner save runs while the outer save's transaction is open.
    outer.CdsItens.BeforePost = [&](db::TClientDataSet&) { db::GravaAlteracoes(ctx_, inner.CdsItens); };
    AppendItem(outer, 1, "fora");
    AppendItem(inner, 2, "dentro");
    EXPECT_TRUE(
        db::GravaAlteracoes(ctx_, outer.CdsItens));  // the inner save is refused, the outer one goes on
    EXPECT_FALSE(connection_.InTransaction());
    EXPECT_EQ(scripted_.Texts(ui::ScriptedUserInterface::Kind::Message),
              std::vector<std::string>{"Já existe uma transação ativa nesta conexão"});
    EXPECT_EQ(inner.CdsItens.State(), db::TDataSetState::dsInsert);  // kept for its own next save
    // With nothing open, the inner record saves normally, giving rows 1 and 2.
    EXPECT_TRUE(db::GravaAlteracoes(ctx_, inner.CdsItens));
    EXPECT_EQ(Rows("SELECT ID FROM ITEM").rows.size(), 2u);
}

// One save carries a delete and an append: the delete goes by key, OnNewRecord fills NOME on
// append, and AfterScroll fires on open and on each move.
TEST_F(GravaAlteracoesTest, DeleteByKeyAndEventsFire) {
    connection_.Execute("INSERT INTO ITEM (ID, NOME) VALUES (1, 'a')");
    connection_.Execute("INSERT INTO ITEM (ID, NOME) VALUES (2, 'b')");
    ItemDataSets sets(connection_);
    int scrolls = 0;
    sets.CdsItens.AfterScroll = [&](db::TClientDataSet&) { ++scrolls; };
    sets.CdsItens.OnNewRecord = [](db::TClientDataSet& ds) { ds.FieldByName("NOME").SetAsString("novo"); };
    sets.CdsItens.Close();
    sets.QryItens.SetSQL(
        {"select item.*, pai.coo from item left join pai on pai.id = item.idpai order by item.id"});
    sets.CdsItens.Open();
    EXPECT_EQ(sets.CdsItens.RecordCount(), 2);
    sets.CdsItens.Next();
    // One scroll on Open and one on Next make 2.
    EXPECT_EQ(scrolls, 2);
    sets.CdsItens.Delete();
    sets.CdsItens.Append();
    EXPECT_EQ(sets.CdsItens.FieldByName("NOME").AsString(), "novo");
    sets.CdsItens.FieldByName("ID").SetAsInteger(3);
    EXPECT_TRUE(db::GravaAlteracoes(ctx_, sets.CdsItens));
    db::RowSet rows = Rows("SELECT ID, NOME FROM ITEM ORDER BY ID");
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(std::get<std::int64_t>(rows.rows[1][0]), 3);
    EXPECT_EQ(std::get<std::string>(rows.rows[1][1]), "novo");
}

// Parameters set on the record set reach the query: pDatai binds as a timestamp, so only rows from
// 1 May on with status S match, and a status text holding a quote matches no row.
TEST_F(GravaAlteracoesTest, ParameterShapeBindsFlagsAndDates) {
    connection_.Execute("INSERT INTO ITEM (ID, STATUS, MOMENTO) VALUES (1, 'S', ?)",
                        {rtl::EncodeDateTime(2024, 5, 2, 8, 0, 0)});
    connection_.Execute("INSERT INTO ITEM (ID, STATUS, MOMENTO) VALUES (2, 'N', ?)",
                        {rtl::EncodeDateTime(2024, 5, 3, 8, 0, 0)});
    connection_.Execute("INSERT INTO ITEM (ID, STATUS, MOMENTO) VALUES (3, 'S', ?)",
                        {rtl::EncodeDateTime(2024, 4, 30, 8, 0, 0)});
    ItemDataSets sets(connection_);
    sets.QryItens.SetSQL({"select item.*, pai.coo from item left join pai on pai.id = item.idpai",
                          "where item.momento >= :pDatai and item.status = :pStatus", "order by item.id"});
    // The parameters are added by hand here instead of through FetchParams.
    sets.CdsItens.Params().Add("pDatai");
    sets.CdsItens.Params().Add("pStatus");
    for (const char* status : {"S", "S' --"}) {
        sets.CdsItens.Close();
        sets.CdsItens.ParamByName("pDatai").SetAsDateTime(rtl::EncodeDate(2024, 5, 1));
        sets.CdsItens.ParamByName("pStatus").SetAsString(status);
        sets.CdsItens.Open();
        if (std::string(status) == "S") {
            ASSERT_EQ(sets.CdsItens.RecordCount(), 1);
            EXPECT_EQ(sets.CdsItens.FieldByName("ID").AsInteger(), 1);
            // AsString shows a timestamp as dd/mm/yyyy hh:nn:ss.
            EXPECT_EQ(sets.CdsItens.FieldByName("MOMENTO").AsString(), "02/05/2024 08:00:00");
        } else {
            EXPECT_TRUE(sets.CdsItens.IsEmpty());
        }
    }
}

// In browse state setting a field throws, and so does asking for a field that was never declared.
TEST_F(GravaAlteracoesTest, FieldsNeedEditModeToBeSet) {
    ItemDataSets sets(connection_);
    sets.Dados_Itens(0);
    EXPECT_THROW(sets.CdsItens.FieldByName("NOME").SetAsString("x"), db::FirebirdError);
    EXPECT_THROW(sets.CdsItens.FieldByName("NAO_HA"), db::FirebirdError);
}

// IniciaTransacao asks the given source for a number up to 65634 and uses what it returns, so both
// 0 and the upper bound become the transaction identifier.
TEST_F(GravaAlteracoesTest, TheTransactionIdentifierIsDrawnFromZeroTo65634) {
    std::vector<std::uint32_t> asked;
    for (const bool top : {false, true}) {
        db::IniciaTransacao(ctx_, [&](std::uint32_t maior) {
            asked.push_back(maior);
            return top ? maior : 0u;
        });
        EXPECT_EQ(ctx_.transDesc.TransactionID, top ? 65634u : 0u);
        EXPECT_TRUE(connection_.InTransaction());
        // Each round rolls back so the next can start a new transaction.
        connection_.Rollback(ctx_.transDesc);
    }
    // Both rounds ask with the same upper bound.
    EXPECT_EQ(asked, (std::vector<std::uint32_t>{65634u, 65634u}));

    // The program's own source reaches above 65535 (20000 draws all at or
    // below it would have a chance of about e^-30) and never passes 65634.
    std::uint32_t highest = 0;
    // Draws with the library's own bound kMaiorIDTransacao.
    for (int i = 0; i < 20000; ++i) highest = std::max(highest, db::SorteiaIDRelogio(db::kMaiorIDTransacao));
    EXPECT_GT(highest, 65535u);
    EXPECT_LE(highest, 65634u);
}

// --- a refused new record, empty required texts, faults of the layer, undeclared fields ---

TEST_F(GravaAlteracoesTest, ANewRecordItsHandlerRefusesLeavesNoRowAndTheRefusalReachesTheAppender) {
    struct Case {
        const char* name;
        bool insert;  // Insert instead of Append
        std::function<void(db::TClientDataSet&)> refuse;
    };
    const Case cases[] = {
        {"abort on append", false, [](db::TClientDataSet&) { db::Abort(); }},
        {"abort on insert", true, [](db::TClientDataSet&) { db::Abort(); }},
        {"error on append", false, [](db::TClientDataSet& ds) { ds.FieldByName("NAO_HA").SetAsInteger(1); }},
    };
    // In every case the refused record must vanish: the set returns to browse with no rows and no
    // changes, the save has nothing to write, and nothing is shown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemDataSets sets(connection_);
        sets.Dados_Itens(0);
        // The handler fills part of the record before it refuses.
        sets.CdsItens.OnNewRecord = [&c](db::TClientDataSet& ds) {
            ds.FieldByName("ID").SetAsInteger(40);
            ds.FieldByName("NOME").SetAsString("recusado");
            c.refuse(ds);
        };
        if (c.insert) {
            // A refusal inside OnNewRecord reaches the caller of Insert or Append as the same
            // exception type.
            EXPECT_THROW(sets.CdsItens.Insert(), db::EAbort);
        } else if (std::string(c.name).starts_with("abort")) {
            EXPECT_THROW(sets.CdsItens.Append(), db::EAbort);
        } else {
            EXPECT_THROW(sets.CdsItens.Append(), db::FirebirdError);
        }
        EXPECT_EQ(sets.CdsItens.State(), db::TDataSetState::dsBrowse);
        EXPECT_EQ(sets.CdsItens.RecordCount(), 0);
        sets.CdsItens.First();  // navigation has nothing to post
        EXPECT_EQ(sets.CdsItens.ChangeCount(), 0);
        EXPECT_TRUE(db::GravaAlteracoes(ctx_, sets.CdsItens));
        EXPECT_TRUE(Rows("SELECT ID FROM ITEM").rows.empty());
    }
    EXPECT_TRUE(scripted_.Calls().empty());
}

// A required text field fails when null or an empty string, whether it is NOME or the CHAR field
// SIGLA, while a single blank counts as a value and is saved.
TEST_F(GravaAlteracoesTest, ARequiredTextHoldingAnEmptyTextFailsLikeANull) {
    struct Case {
        const char* field;
        db::Value value;
        bool saved;
    };
    const Case cases[] = {
        {"NOME", db::Value{}, false},        {"NOME", std::string(), false},
        {"SIGLA", std::string(), false},     {"NOME", std::string(" "), true},  // a blank is a value
        {"SIGLA", std::string("ABC"), true},
    };
    int id = 50;
    for (const Case& c : cases) {
        // The trace names the field and value, so a failure shows which case it was.
        SCOPED_TRACE(std::string(c.field) + " = '" + db::ValueToText(c.value) + "'");
        scripted_.ClearCalls();
        ItemDataSets sets(connection_);
        sets.CdsItens.FieldByName(c.field).SetRequired(true);
        sets.Dados_Itens(0);
        sets.CdsItens.Append();
        sets.CdsItens.FieldByName("ID").SetAsInteger(++id);
        sets.CdsItens.FieldByName("NOME").SetAsString("nome");
        sets.CdsItens.FieldByName("SIGLA").SetAsString("XYZ");
        // The field under test is set last, after both texts got valid values.
        sets.CdsItens.FieldByName(c.field).SetValue(c.value);
        const db::SaveResult result = db::GravaAlteracoes(ctx_, sets.CdsItens);
        EXPECT_EQ(result.ok, c.saved);
        EXPECT_EQ(Rows("SELECT ID FROM ITEM WHERE ID = " + std::to_string(id)).rows.size(),
                  c.saved ? 1u : 0u);
        if (!c.saved) {
            const std::string expected = "O campo '" + std::string(c.field) + "' precisa ter um valor";
            EXPECT_EQ(result.message, expected);
            EXPECT_EQ(scripted_.Texts(ui::ScriptedUserInterface::Kind::Message),
                      std::vector<std::string>{expected});
            // A refused record stays in insert state with its values, ready to be corrected.
            EXPECT_EQ(sets.CdsItens.State(), db::TDataSetState::dsInsert);
        }
    }
}

// Faults in how the record set is declared or filled are shown and returned in the message, while
// a key the database rejects only comes back in the result; no transaction is left open and the
// stored row is untouched.
TEST_F(GravaAlteracoesTest, FaultsOfTheLayerAreShownAndReturnedButRefusalsStaySilent) {
    connection_.Execute("INSERT INTO ITEM (ID, NOME) VALUES (1, 'existe')");
    struct Case {
        const char* name;
        unsigned idFlags;
        TFieldType idPaiType;
        std::function<void(ItemDataSets&)> declare;  // before the record set opens
        int load;                                    // the ID loaded
        std::function<void(db::TClientDataSet&)> change;
        const char* inMessage;  // part of the text returned (and shown)
        bool shown;
    };
    auto nothing = [](ItemDataSets&) {};
    // Builds a change that appends a record with the given ID and nothing else.
    auto append = [](int id) {
        return [id](db::TClientDataSet& ds) {
            ds.Append();
            ds.FieldByName("ID").SetAsInteger(id);
        };
    };
    const Case cases[] = {
        {"no table name", db::kKeyField, TFieldType::ftInteger,
         [](ItemDataSets& sets) { sets.DspItens.OnGetTableName = [] { return std::string(); }; }, 0,
         append(60), "não informa a tabela", true},
        {"no key field", db::kWrittenField, TFieldType::ftInteger, nothing, 1,
         [](db::TClientDataSet& ds) {
             // ID carries no key flag in this case, so the update has no field to find the row by.
             ds.Edit();
             ds.FieldByName("NOME").SetAsString("mudado");
         },
         "não tem campo chave", true},
        {"a column the table lacks", db::kKeyField, TFieldType::ftInteger,
         [](ItemDataSets& sets) {
             // The query returns EXTRA as a constant so the set opens, but ITEM has no such
             // column, so writing it fails with a message naming EXTRA.
             sets.CdsItens.AddField("EXTRA", TFieldType::ftString, 5);
             sets.QryItens.SetSQL({"select item.*, pai.coo, 'x' as extra from item",
                                   "left join pai on pai.id = item.idpai", "where item.id = :pID"});
         },
         0,
         [](db::TClientDataSet& ds) {
             ds.Append();
             ds.FieldByName("ID").SetAsInteger(61);
             ds.FieldByName("EXTRA").SetAsString("y");
         },
         "EXTRA", true},
        {"a value that cannot be converted", db::kKeyField, TFieldType::ftString, nothing, 0,
         [](db::TClientDataSet& ds) {
             ds.Append();
             ds.FieldByName("ID").SetAsInteger(62);
             // IDPAI is declared as text here, so the record set accepts "abc", and it fails only
             // when written to the INTEGER column.
             ds.FieldByName("IDPAI").SetAsString("abc");
         },
         "abc", true},
        {"a duplicate key (the database refuses)", db::kKeyField, TFieldType::ftInteger, nothing, 0,
         append(1), "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scripted_.ClearCalls();
        // Each case builds its own sets with that case's ID flags and IDPAI type.
        ItemDataSets sets(connection_, c.idFlags, c.idPaiType);
        c.declare(sets);
        sets.CdsItens.FetchParams();
        sets.CdsItens.ParamByName("pID").SetAsInteger(c.load);
        sets.CdsItens.Open();
        c.change(sets.CdsItens);
        const db::SaveResult result = db::GravaAlteracoes(ctx_, sets.CdsItens);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.message.empty());
        EXPECT_NE(result.message.find(c.inMessage), std::string::npos) << result.message;
        if (c.shown) {
            EXPECT_EQ(scripted_.Texts(ui::ScriptedUserInterface::Kind::Message),
                      std::vector<std::string>{result.message});
        } else {
            EXPECT_TRUE(scripted_.Calls().empty());
        }
        EXPECT_EQ(sets.CdsItens.ChangeCount(), 1);  // kept for another try
        EXPECT_FALSE(connection_.InTransaction());
        const db::RowSet rows = Rows("SELECT NOME FROM ITEM");
        ASSERT_EQ(rows.rows.size(), 1u);
        // The one row inserted at the start keeps its NOME in every case.
        EXPECT_EQ(rows.rows[0][0], db::Value(std::string("existe")));
    }
}

// Opening a record set with no declared fields throws a message naming the set, and the set stays
// closed with no fields.
TEST_F(GravaAlteracoesTest, ARecordSetWithoutDeclaredFieldsIsRefusedWhenOpened) {
    db::TSQLQuery query(&connection_);
    query.SetSQL({"select * from item"});
    db::TDataSetProvider provider(query, "DspSemCampos");
    db::TClientDataSet semCampos("CdsSemCampos");
    semCampos.SetProvider(&provider);
    try {
        semCampos.Open();
        FAIL() << "opened without declared fields";
    } catch (const db::FirebirdError& e) {
        EXPECT_EQ(
            std::string(e.what()),
            "CdsSemCampos: nenhum campo declarado; declare os campos antes de abrir o conjunto de dados");
    }
    EXPECT_FALSE(semCampos.Active());
    EXPECT_EQ(semCampos.FieldCount(), 0);
}

}  // namespace

namespace {

// Saves held in the caller's transaction: the rules run on every row, nothing is committed until
// the caller confirms, and undoing it stores none of them.
TEST_F(GravaAlteracoesTest, SavesInACallersTransactionAreStoredTogetherOrNotAtAll) {
    // Runs once confirming and once undoing; ITEM is emptied each round because both rounds share
    // the fixture's database.
    for (const bool confirma : {true, false}) {
        SCOPED_TRACE(confirma ? "confirmed" : "undone");
        connection_.Execute("DELETE FROM ITEM");
        ItemDataSets sets(connection_);
        sets.Dados_Itens(0);
        int regras = 0;
        sets.CdsItens.BeforePost = [&](db::TClientDataSet&) { ++regras; };
        // Snapshot so only this round's commits are counted.
        const db::Connection::Contagem antes = connection_.Contadores();
        {
            // While this object lives, each save posts and writes into the connection's open
            // transaction without committing it.
            db::TransacaoDeGravacao transacao(connection_);
            for (int id = 1; id <= 3; ++id) {
                AppendItem(sets, id, "linha");
                EXPECT_TRUE(db::GravaAlteracoes(ctx_, sets.CdsItens));
            }
            EXPECT_TRUE(connection_.InTransaction());
            EXPECT_EQ(Rows("SELECT ID FROM ITEM").rows.size(), 0u);  // not yet seen from outside
            if (confirma) transacao.Confirma();
        }
        // BeforePost ran once per row, three times, whether or not the transaction is confirmed.
        EXPECT_EQ(regras, 3);
        EXPECT_FALSE(connection_.InTransaction());
        // Confirming gives one commit for all three saves; undoing gives none.
        EXPECT_EQ(connection_.Contadores().commits - antes.commits, confirma ? 1u : 0u);
        EXPECT_EQ(Rows("SELECT ID FROM ITEM").rows.size(), confirma ? 3u : 0u);
    }
    EXPECT_TRUE(scripted_.Calls().empty());
}

// In a caller's transaction a nested save is still refused with the same message, and a BeforePost
// that throws EAbort gives a failed result marked aborted while the caller's transaction stays
// open.
TEST_F(GravaAlteracoesTest,
       InACallersTransactionARuleThatRefusesLeavesItToTheCallerAndASaveInsideASaveIsStillRefused) {
    ItemDataSets sets(connection_);
    ItemDataSets inner(connection_);
    sets.Dados_Itens(0);
    inner.Dados_Itens(0);
    db::TransacaoDeGravacao transacao(connection_);
    sets.CdsItens.BeforePost = [&](db::TClientDataSet&) { db::GravaAlteracoes(ctx_, inner.CdsItens); };
    AppendItem(inner, 2, "dentro");
    AppendItem(sets, 1, "fora");
    EXPECT_TRUE(db::GravaAlteracoes(ctx_, sets.CdsItens));
    EXPECT_EQ(scripted_.Texts(ui::ScriptedUserInterface::Kind::Message),
              std::vector<std::string>{"Já existe uma transação ativa nesta conexão"});
    EXPECT_TRUE(connection_.InTransaction());  // the caller's, still open

    // Throws EAbort directly; the result below reports it as aborted.
    sets.CdsItens.BeforePost = [](db::TClientDataSet&) { throw db::EAbort(); };
    AppendItem(sets, 3, "recusado");
    const db::SaveResult recusado = db::GravaAlteracoes(ctx_, sets.CdsItens);
    // SaveResult converts to bool, false when the save failed.
    EXPECT_FALSE(recusado);
    EXPECT_TRUE(recusado.aborted);
    EXPECT_TRUE(connection_.InTransaction());
    // Desfaz rolls back everything, including ID 1 saved earlier in this transaction, so no row is
    // stored.
    transacao.Desfaz();
    EXPECT_FALSE(connection_.InTransaction());
    EXPECT_EQ(Rows("SELECT ID FROM ITEM").rows.size(), 0u);
}

}  // namespace
