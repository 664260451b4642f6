// Every record set of the record modules declares exactly the columns of the
// table its provider writes, as the database catalogue has them: names in
// column order, types, text widths, required (NOT NULL) columns and the key.
// Columns brought in by a join are no columns of the table.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

#include "data/recordset/ClientDataSet.h"
#include "data/recordset/Connection.h"
#include "data/recordset/Contexto.h"
#include "data/recordset/DataSetProvider.h"
#include "data/settings/FuncoesPAF.h"
#include "data/ui/ScriptedUserInterface.h"
#include "records/produtos/DmProdutos.h"
#include "records/zarvell/DmZarvell.h"
#include "tests/support/TestDatabase.h"

namespace {

using db::TFieldType;

// One table column as the Firebird system tables describe it; type holds the catalogue code that
// TiposAceitos switches on.
struct ColunaCatalogo {
    std::string name;
    std::int64_t type;  // RDB$FIELD_TYPE
    std::int64_t subType;
    std::int64_t scale;
    std::int64_t length;  // characters of CHAR and VARCHAR
    bool notNull;
};

std::int64_t Inteiro(const db::Value& v) {
    // A null catalogue value counts as 0, so a missing scale or length compares as zero and a
    // missing null flag as nullable.
    return db::IsNull(v) ? 0 : std::get<std::int64_t>(v);
}

std::vector<ColunaCatalogo> Colunas(db::Connection& connection, const std::string& table) {
    // Columns come back in declared position order, which the record set's fields must follow one
    // for one. TRIM removes the padding of system names so they compare equal to field names. The
    // required flag is the column's own null flag, falling back to its domain's, with 0 (nullable)
    // when neither is set.
    db::RowSet rows = connection.Select(
        "SELECT TRIM(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, f.RDB$FIELD_SUB_TYPE, f.RDB$FIELD_SCALE,"
        " f.RDB$CHARACTER_LENGTH, COALESCE(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0)"
        " FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE"
        " WHERE rf.RDB$RELATION_NAME = ? ORDER BY rf.RDB$FIELD_POSITION",
        {table});
    std::vector<ColunaCatalogo> columns;
    for (const auto& r : rows.rows) {
        columns.push_back({std::get<std::string>(r[0]), Inteiro(r[1]), Inteiro(r[2]), Inteiro(r[3]),
                           Inteiro(r[4]), Inteiro(r[5]) == 1});
    }
    return columns;
}

std::set<std::string> ChavePrimaria(db::Connection& connection, const std::string& table) {
    // Returns the columns of the table's primary-key index, or an empty set when the table has
    // none; a set, so key column order does not matter.
    db::RowSet rows = connection.Select(
        "SELECT TRIM(s.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS c"
        " JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME"
        " WHERE c.RDB$RELATION_NAME = ? AND c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'",
        {table});
    std::set<std::string> key;
    for (const auto& r : rows.rows) key.insert(std::get<std::string>(r[0]));
    return key;
}

// The field types that declare a catalogue type; none when the program has no field for it.
std::vector<TFieldType> TiposAceitos(const ColunaCatalogo& c) {
    // A nonzero scale sends the integer types to ftFMTBcd: type 8 with scale -2 accepts ftFMTBcd,
    // while with scale 0 it accepts ftInteger.
    const bool exact = c.scale == 0;
    switch (c.type) {
        case 7:
            return {exact ? TFieldType::ftSmallint : TFieldType::ftFMTBcd};
        case 8:
            return {exact ? TFieldType::ftInteger : TFieldType::ftFMTBcd};
        case 16:
            return {exact ? TFieldType::ftLargeint : TFieldType::ftFMTBcd};
        case 10:
        case 27:
            // Either listed field type may declare this column.
            return {TFieldType::ftFloat, TFieldType::ftCurrency};
        case 14:
            return {TFieldType::ftFixedChar};
        case 37:
            return {TFieldType::ftString};
        case 12:
            return {TFieldType::ftDate};
        case 13:
            return {TFieldType::ftTime};
        case 35:
            return {TFieldType::ftTimeStamp, TFieldType::ftDateTime};
        case 23:
            return {TFieldType::ftBoolean};
        case 261:
            // Sub-type 1 selects ftMemo; any other sub-type selects ftBlob.
            return {c.subType == 1 ? TFieldType::ftMemo : TFieldType::ftBlob};
        default:
            // An unlisted type yields an empty list, so any field on such a column fails the type
            // check.
            return {};
    }
}

// Walks the record set's fields in order alongside the table's columns. A joined field is skipped
// once no column is found to share its name; every other field must match the next column in name,
// accepted type, size and required flag. Fields flagged as key are collected and compared with the
// table's primary key at the end.
void ConfereComCatalogo(db::Connection& connection, const db::TClientDataSet& dataSet) {
    ASSERT_NE(dataSet.Provider(), nullptr);
    const std::string table = dataSet.Provider()->TableName();
    SCOPED_TRACE(dataSet.Name() + " / " + table);
    const std::vector<ColunaCatalogo> columns = Colunas(connection, table);
    ASSERT_FALSE(columns.empty()) << "no such table";
    const std::set<std::string> primaryKey = ChavePrimaria(connection, table);

    std::set<std::string> key;
    std::size_t column = 0;
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const db::TField& field = dataSet.Field(i);
        // This is an equality test, not a bit test: only a field whose flags are exactly
        // kJoinedField counts as joined.
        if (field.ProviderFlags() == db::kJoinedField) {
            for (const ColunaCatalogo& c : columns)
                EXPECT_NE(c.name, field.FieldName()) << "joined field is a column";
            continue;
        }
        // The ASSERT stops checking this record set at the first extra field, before columns would
        // be indexed past its end.
        ASSERT_LT(column, columns.size()) << field.FieldName() << " is no column of the table";
        const ColunaCatalogo& c = columns[column++];
        EXPECT_EQ(field.FieldName(), c.name) << "field " << i;
        const std::vector<TFieldType> accepted = TiposAceitos(c);
        EXPECT_NE(std::find(accepted.begin(), accepted.end(), field.DataType()), accepted.end())
            << c.name << ": field type " << static_cast<int>(field.DataType()) << ", column type " << c.type;
        const bool text = c.type == 14 || c.type == 37;
        // Only the two text types carry a width; every other field must report size 0.
        EXPECT_EQ(field.Size(), text ? c.length : 0) << c.name;
        EXPECT_EQ(field.Required(), c.notNull) << c.name;
        if (field.ProviderFlags() & db::pfInKey) key.insert(field.FieldName());
    }
    // Leftover columns mean the record set lacks fields for them; the message names the first
    // column left unmatched.
    EXPECT_EQ(column, columns.size())
        << "columns without a field, from " << (column < columns.size() ? columns[column].name : "");
    EXPECT_EQ(key, primaryKey);
}

TEST(ColunasCatalogoTest, EveryRecordSetDeclaresExactlyItsTablesColumns) {
    TestDatabase database;
    db::Connection connection;
    connection.Open({database.Path(), "SYSDBA", TestDatabase::ServerPassword()});

    ui::ScriptedUserInterface caixas;
    db::Contexto ctx(caixas);
    ctx.conexao = &connection;
    {
        settings::TFuncoesPAF pafecf;
        records::TDmZarvell zarvell(ctx, pafecf);
        records::TDmProdutos produtos(ctx);
        // Only the record sets listed here are checked, so a new record set is covered only once
        // it is added to this list.
        const std::vector<const db::TClientDataSet*> recordSets = {
            &produtos.CdsProdutos,   &produtos.CdsProduto_Aliquota,
            &produtos.CdsNCM,        &produtos.CdsEstoque,
            &zarvell.CdsPedidos,     &zarvell.CdsPedidoItens,
            &zarvell.CdsPedidoFP,    &zarvell.CdsFormaPag,
            &zarvell.CdsPedidoClass, &zarvell.CdsEmpresa,
            &zarvell.CdsConfig,      &zarvell.CdsDadosTecnicos,
            &zarvell.CdsControleDoc};
        for (const db::TClientDataSet* dataSet : recordSets) ConfereComCatalogo(connection, *dataSet);
    }
    connection.Close();
}

}  // namespace
