/*
 * Writes a record set's logged changes back as INSERT, UPDATE or DELETE statements through the
 * query's connection, and loads rows by running that query. ApplyRecord builds a shape string from
 * the change kind and the fields it writes, collects the parameter values in the same field order,
 * and asks StatementText for SQL built once per shape. The text cache is valid for one table name
 * only and is emptied whenever TableName returns a different one. Engine errors during execution
 * become ERecordRefused. An update or delete that touches no row is refused too.
 */
#include "data/recordset/DataSetProvider.h"

#include "data/firebird/FirebirdError.h"

namespace db {

namespace {

// Embedded double quotes are doubled, so `A"B` becomes `"A""B"`. Quoted identifiers are
// case-sensitive in SQL, so the name must match the stored case.
std::string Quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

bool SameValue(const Value& a, const Value& b) {
    return a == b;
}

}  // namespace

std::string TDataSetProvider::TableName() const {
    std::string table = OnGetTableName ? OnGetTableName() : std::string{};
    // Throws both when no handler is set and when the handler returns an empty name.
    if (table.empty()) throw FirebirdError("o provedor " + name_ + " não informa a tabela a gravar");
    return table;
}

RowSet TDataSetProvider::Fetch(const TParams& params) {
    TParams& mine = query_->Params();
    // Only parameters the query itself declares are set, matched by name; others in `params` are
    // ignored.
    for (std::size_t i = 0; i < params.Count(); ++i) {
        if (TParam* p = mine.FindParam(params[i].Name())) p->SetValue(params[i].AsValue());
    }
    query_->Open();
    RowSet rows = query_->Result();
    query_->Close();
    return rows;
}

const std::string& TDataSetProvider::StatementText(const TClientDataSet& dataSet,
                                                   TClientDataSet::RecordStatus status,
                                                   const std::string& shape) {
    auto it = texts_.find(shape);
    if (it != texts_.end()) return it->second;
    const std::string table = Quoted(cachedTable_);
    std::string sql;
    // Example: for fields ID (key), NOME and PRECO, a modified record changing only PRECO has
    // shape "<kind>001" and gives UPDATE "T" SET "PRECO" = ? WHERE "ID" = ?. An insert with no
    // written fields uses DEFAULT VALUES.
    if (status == TClientDataSet::RecordStatus::Inserted) {
        std::string columns, marks;
        for (int i = 0; i < dataSet.FieldCount(); ++i) {
            // Position 0 of the shape holds the change kind, so field i is at i+1.
            if (shape[static_cast<std::size_t>(i) + 1] != '1') continue;
            if (!columns.empty()) {
                columns += ',';
                marks += ',';
            }
            columns += Quoted(dataSet.Field(i).FieldName());
            marks += '?';
        }
        sql = columns.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                              : "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")";
    } else {
        if (status == TClientDataSet::RecordStatus::Modified) {
            std::string set;
            for (int i = 0; i < dataSet.FieldCount(); ++i) {
                if (shape[static_cast<std::size_t>(i) + 1] != '1') continue;
                if (!set.empty()) set += ',';
                set += Quoted(dataSet.Field(i).FieldName()) + " = ?";
            }
            sql = "UPDATE " + table + " SET " + set;
        } else {
            sql = "DELETE FROM " + table;
        }
        std::string where;
        for (int i = 0; i < dataSet.FieldCount(); ++i) {
            const TField& f = dataSet.Field(i);
            // Rows are located by pfInKey alone; pfInWhere does not add conditions.
            if (!(f.ProviderFlags() & pfInKey)) continue;
            where += where.empty() ? " WHERE " : " AND ";
            where += Quoted(f.FieldName()) + " = ?";
        }
        if (where.empty())
            throw FirebirdError("o provedor " + name_ +
                                " não tem campo chave para localizar o registro na tabela " + cachedTable_);
        sql += where;
    }
    return texts_.emplace(shape, std::move(sql)).first->second;
}

void TDataSetProvider::ApplyRecord(const TClientDataSet& dataSet, const TClientDataSet::Record& record) {
    Connection* connection = query_->GetConnection();
    if (!connection) throw FirebirdError("o provedor " + name_ + " não tem conexão");
    // Unmodified records are skipped only after the connection check, so a provider without a
    // connection throws even then.
    if (record.status == TClientDataSet::RecordStatus::Unmodified) return;
    const std::string table = TableName();
    if (table != cachedTable_) {
        texts_.clear();
        cachedTable_ = table;
    }
    // The shape: the change kind, then one mark per field that it writes.
    const std::size_t count = static_cast<std::size_t>(dataSet.FieldCount());
    std::string shape(count + 1, '0');
    std::vector<Value> values;
    values.reserve(count);
    bool any = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!(dataSet.Field(static_cast<int>(i)).ProviderFlags() & pfInUpdate)) continue;
        bool written = false;
        // Inserts write the fields that were assigned, even if assigned null. Updates write fields
        // whose value differs from the original. Deletes write none.
        if (record.status == TClientDataSet::RecordStatus::Inserted) written = record.assigned[i];
        if (record.status == TClientDataSet::RecordStatus::Modified) {
            written = !SameValue(record.values[i], record.original[i]);
        }
        if (written) {
            shape[i + 1] = '1';
            values.push_back(record.values[i]);
            any = true;
        }
    }
    shape[0] = static_cast<char>('0' + static_cast<int>(record.status));
    // An edit that changed nothing in a written field issues no statement.
    if (record.status == TClientDataSet::RecordStatus::Modified && !any) return;
    const std::string& sql = StatementText(dataSet, record.status, shape);
    if (record.status != TClientDataSet::RecordStatus::Inserted) {
        // Key values are appended after the SET values and taken from the original record, so the
        // WHERE placeholders match the statement's order and a changed key still finds the old
        // row.
        for (std::size_t i = 0; i < count; ++i) {
            if (dataSet.Field(static_cast<int>(i)).ProviderFlags() & pfInKey)
                values.push_back(record.original[i]);
        }
    }
    // A statement the engine cannot prepare names a table or column it lacks:
    // the declaration is at fault, not the data.
    connection->Prepare(sql);
    std::uint64_t affected = 0;
    try {
        affected = connection->Execute(sql, values);
    } catch (const FirebirdError& e) {
        // Only the engine's own errors carry its code; ours (a value that
        // cannot be converted to its column) are faults.
        if (e.ErrorCode() != 0) throw ERecordRefused(e.what(), e.ErrorCode());
        throw;
    }
    // Zero rows affected on an update or delete means the key no longer matches a row.
    if (record.status != TClientDataSet::RecordStatus::Inserted && affected == 0) {
        throw ERecordRefused("registro não encontrado ou alterado por outro usuário");
    }
}

}  // namespace db
