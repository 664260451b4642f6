#pragma once
// The one table of columns of a record set. Each record set keeps a constant
// array of these, in the order its table's fields are defined, and declares
// its persistent fields from it once; nothing else repeats a column's name,
// type, width or flags.

#include <span>
#include <string>
#include <vector>

#include "data/recordset/ClientDataSet.h"
#include "data/recordset/Contexto.h"
#include "data/recordset/DataSetProvider.h"
#include "data/recordset/SQLQuery.h"

namespace records {

// How the provider treats a column when it writes the change log back.
inline constexpr unsigned kKey = db::kKeyField;          // written and locates the row
inline constexpr unsigned kWritten = db::kWrittenField;  // written only
inline constexpr unsigned kJoined = db::kJoinedField;    // brought in by a join, never written

struct Column {
    const char* name;
    db::TFieldType type;
    int size;  // characters of a text column; 0 for every other type
    unsigned flags;
    bool required;  // must not be empty when the row is posted
};

// Declares one field per column, in order, on a closed record set that has
// no fields yet.
void DeclareFields(db::TClientDataSet& dataSet, std::span<const Column> columns);

// Query, provider and record set of one table, bound as a module's designer
// binds them: the query on ctx's connection with `sql`, the provider naming the
// table it writes and never taking SQL from the record set, the record set
// declaring its fields from the table's columns.
void Liga(const db::Contexto& ctx, db::TSQLQuery& query, db::TDataSetProvider& provider,
          db::TClientDataSet& dataSet, const char* table, std::span<const Column> columns,
          const std::vector<std::string>& sql);

}  // namespace records
