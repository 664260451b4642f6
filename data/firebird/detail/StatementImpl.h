#pragma once

// Private to data/firebird: the parts of a prepared statement that its result sets read.

#include <vector>

#include "data/firebird/ColumnInfo.h"
#include "data/firebird/Value.h"
#include "data/firebird/detail/FirebirdApi.h"

namespace db::detail {

struct Message {
    Firebird::IMessageMetadata* metadata = nullptr;
    std::vector<unsigned char> buffer;
    std::vector<ColumnInfo> columns;
};

// Writes `value` into field `index` of `message`, in the field's own type.
void WriteValue(Message& message, unsigned index, const Value& value, Firebird::IAttachment* attachment,
                Firebird::ITransaction* transaction);
// Reads field `index` of `message`.
Value ReadValue(const Message& message, unsigned index, Firebird::IAttachment* attachment,
                Firebird::ITransaction* transaction);
// Describes the fields of a message.
std::vector<ColumnInfo> Describe(Firebird::IMessageMetadata* metadata);

}  // namespace db::detail
