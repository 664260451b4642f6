#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/firebird/ColumnInfo.h"
#include "data/firebird/ResultSet.h"
#include "data/firebird/Value.h"

namespace Firebird {
class IAttachment;
class ITransaction;
}  // namespace Firebird

namespace db {

class Transaction;

// Owns one prepared statement with positional ("?") parameters. It may be run
// any number of times, in any transaction of its attachment, which must
// outlive it. Move-only.
class Statement {
  public:
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    ~Statement();

    std::size_t ParamCount() const;
    const std::vector<ColumnInfo>& Columns() const;
    bool IsSelect() const;

    // Values for the next run, converted to each parameter's type when it runs.
    void SetParam(std::size_t index, const Value& value);
    void SetParams(const std::vector<Value>& values);

    // Runs a statement that returns no cursor; returns the rows it touched.
    std::uint64_t Execute(Transaction& transaction);
    // Opens a cursor; the result set must be closed before the next run.
    ResultSet Open(Transaction& transaction);

    struct Impl;

  private:
    friend class Attachment;
    Statement(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction, const std::string& sql);
    std::unique_ptr<Impl> impl_;
};

}  // namespace db
