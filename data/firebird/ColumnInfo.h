#pragma once

#include <string>

namespace db {

// Kind of a column or parameter as the server describes it.
enum class ColumnKind {
    SmallInt,
    Integer,
    BigInt,
    Numeric,
    Float,
    Text,
    FixedText,
    Date,
    Time,
    Timestamp,
    TextBlob,
    Blob,
    Boolean,
    Other
};

struct ColumnInfo {
    std::string name;      // the column's alias as selected (upper case unless quoted)
    std::string relation;  // the table it comes from, empty for expressions
    ColumnKind kind = ColumnKind::Other;
    int length = 0;  // characters for texts, bytes otherwise
    int scale = 0;   // negative: decimal places of a NUMERIC/DECIMAL
    bool nullable = true;
};

}  // namespace db
