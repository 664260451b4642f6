#pragma once

#include <cstdint>

namespace db {

enum class TTransIsolationLevel { xilReadCommitted, xilRepeatableRead, xilDirtyRead, xilCustom };

// Describes the one explicit transaction of the program (db::Contexto::transDesc).
struct TTransactionDesc {
    std::uint32_t TransactionID = 0;
    std::uint32_t GlobalID = 0;  // never set
    TTransIsolationLevel IsolationLevel = TTransIsolationLevel::xilReadCommitted;
};

}  // namespace db
