#pragma once
// The one table of columns of a record set. Each record set keeps a constant
// array of these, in the order its table's fields are defined, and declares
// its persistent fields from it once; nothing else repeats a column's name,
// type, width or flags.

#include <span>

#include "data/recordset/ClientDataSet.h"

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

}  // namespace records
