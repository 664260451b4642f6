/*
 * Turns a client data set's pending records into SQL against one table and runs it on the query's
 * connection; it also fills the query's parameters by name to fetch rows. TableName supplies the
 * target table and throws when none is named. ApplyRecord picks INSERT, UPDATE or DELETE from the
 * record's status, picking columns by their provider flags. Values are bound positionally in the
 * same order the "?" marks are written.
 */
#include "data/db/DataSetProvider.h"

#include "data/db/FirebirdError.h"

namespace db {

namespace {

// Wraps a name in double quotes and doubles any quote inside it, so a"b becomes "a""b".
std::string Quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

bool SameValue(const Value& a, const Value& b) { return a == b; }

}  // namespace

std::string TDataSetProvider::TableName() const {
    // An empty result, or no OnGetTableName handler at all, counts as no table.
    std::string table = OnGetTableName ? OnGetTableName() : std::string{};
    if (table.empty()) throw FirebirdError("provider " + name_ + " names no table to write to");
    return table;
}

RowSet TDataSetProvider::Fetch(const TParams& params) {
    TParams& mine = query_->Params();
    // Only parameters the query itself declares are copied; names it lacks are skipped without
    // error.
    for (std::size_t i = 0; i < params.Count(); ++i) {
        if (TParam* p = mine.FindParam(params[i].Name())) p->SetValue(params[i].AsValue());
    }
    // The rows are taken out before Close, so the caller's RowSet stays usable after the cursor is
    // gone.
    query_->Open();
    RowSet rows = query_->Result();
    query_->Close();
    return rows;
}

void TDataSetProvider::ApplyRecord(const TClientDataSet& dataSet, const TClientDataSet::Record& record) {
    Connection* connection = query_->GetConnection();
    if (!connection) throw FirebirdError("provider " + name_ + " has no connection");
    const std::string table = Quoted(TableName());
    std::string sql;
    std::vector<Value> values;
    // Appends the key columns to `values` as it builds the WHERE clause, so it must run after any
    // SET values are pushed. Keys use the record's original values, so a row whose key was edited
    // is still found.
    auto whereKey = [&]() {
        std::string where;
        for (int i = 0; i < dataSet.FieldCount(); ++i) {
            const TField& f = dataSet.Field(i);
            if (!(f.ProviderFlags() & pfInKey)) continue;
            where += where.empty() ? " WHERE " : " AND ";
            where += Quoted(f.FieldName()) + " = ?";
            values.push_back(record.original[static_cast<std::size_t>(i)]);
        }
        if (where.empty()) throw FirebirdError("Unable to find record. No key specified.");
        return where;
    };

    switch (record.status) {
        case TClientDataSet::RecordStatus::Inserted: {
            std::string columns, marks;
            for (int i = 0; i < dataSet.FieldCount(); ++i) {
                const TField& f = dataSet.Field(i);
                // Only fields marked for update that the record actually assigned are inserted;
                // unassigned ones get the table's defaults.
                if (!(f.ProviderFlags() & pfInUpdate) || !record.assigned[static_cast<std::size_t>(i)]) continue;
                if (!columns.empty()) {
                    columns += ',';
                    marks += ',';
                }
                columns += Quoted(f.FieldName());
                marks += '?';
                values.push_back(record.values[static_cast<std::size_t>(i)]);
            }
            sql = columns.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                                  : "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")";
            // An insert returns here, so it skips the zero-rows check that follows the switch.
            connection->Execute(sql, values);
            return;
        }
        case TClientDataSet::RecordStatus::Modified: {
            std::string set;
            for (int i = 0; i < dataSet.FieldCount(); ++i) {
                const TField& f = dataSet.Field(i);
                std::size_t k = static_cast<std::size_t>(i);
                // Unchanged fields are left out of the SET. For example, with key ID and NOME
                // changed from "A" to "B", this yields UPDATE "T" SET "NOME" = ? WHERE "ID" = ?
                // bound to ["B", original ID].
                if (!(f.ProviderFlags() & pfInUpdate) || SameValue(record.values[k], record.original[k])) continue;
                if (!set.empty()) set += ',';
                set += Quoted(f.FieldName()) + " = ?";
                values.push_back(record.values[k]);
            }
            // With nothing changed, no statement runs at all, and no key is required.
            if (set.empty()) return;
            sql = "UPDATE " + table + " SET " + set;
            sql += whereKey();
            break;
        }
        case TClientDataSet::RecordStatus::Deleted:
            sql = "DELETE FROM " + table;
            sql += whereKey();
            break;
        case TClientDataSet::RecordStatus::Unmodified: return;
    }
    // Zero rows touched means no row still had the original key values.
    if (connection->Execute(sql, values) == 0) {
        throw FirebirdError("Record not found or changed by another user");
    }
}

}  // namespace db
