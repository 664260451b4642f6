#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "platform/core/DateTime.h"

namespace db {

// A value as it travels between the record sets and the database: null, an
// integer, a floating value (also dates and times, as rtl::TDateTime day
// counts) or a text (UTF-8; also text blobs). The target column's type decides
// how a value is converted when it is sent.
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

inline bool IsNull(const Value& v) {
    return std::holds_alternative<std::monostate>(v);
}

// Conversions used by the ad-hoc routines and the fields. A null gives 0 or "".
// Throw FirebirdError when a text is not a number.
std::int64_t ValueToInt(const Value& v);
double ValueToDouble(const Value& v);
std::string ValueToText(const Value& v);

}  // namespace db
