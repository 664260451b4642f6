#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/firebird/Attachment.h"
#include "data/firebird/ColumnInfo.h"
#include "data/firebird/TransactionDesc.h"
#include "data/firebird/Value.h"

namespace db {

// All rows of a result, loaded at once. Column names are unique: a name that
// repeats gets "_1", "_2", ... (the item query's joined COO arrives as COO_1).
struct RowSet {
    std::vector<ColumnInfo> columns;
    std::vector<std::vector<Value>> rows;
};

// The program's one database connection (the ConexaoDBX component): owns the
// attachment, the explicit transaction while one is active, and the prepared
// statements, kept per SQL text so each shape is prepared once. Statements
// run in the explicit transaction when one is active, otherwise each in a
// transaction of its own committed as soon as it completes. Transactions are
// read committed (record version) and wait on locked rows.
class Connection {
  public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Open(const ConnectParams& params);
    void Close();
    bool Connected() const;
    // A call of this connection failed because its attachment is gone (the server stopped, the
    // network failed): every later call fails alike until the connection is opened again.
    bool Lost() const;
    const ConnectParams& Params() const { return params_; }

    // The explicit transaction. Only one may be active at a time; Rollback
    // ends the active one whatever identifier it is given.
    void StartTransaction(const TTransactionDesc& desc);
    void Commit(const TTransactionDesc& desc);
    void Rollback(const TTransactionDesc& desc);
    bool InTransaction() const;

    // Whether the explicit transaction holds the saves of the write path
    // (TransacaoDeGravacao), and whether a save is being made in it now.
    void SetSavesHeld(bool held);
    bool SavesHeld() const;
    void SetSaving(bool saving);
    bool Saving() const;

    // Statements with positional "?" parameters.
    RowSet Select(const std::string& sql, const std::vector<Value>& params = {});
    std::uint64_t Execute(const std::string& sql, const std::vector<Value>& params = {});
    // Prepares `sql` now (kept for the statements above); throws when the
    // engine cannot, e.g. for a table or column it does not have.
    void Prepare(const std::string& sql);

    // Sets how transactions started from now on meet locked rows.
    void SetLockWait(bool wait, int timeoutSeconds = 0);

    // What this connection has asked of the server since it was made: the
    // statements run (Select and Execute) and the transactions committed (the
    // explicit ones and those of single statements). For benchmarks and
    // diagnostics; the program never acts on them.
    struct Contagem {
        std::uint64_t statements = 0;
        std::uint64_t commits = 0;
    };
    Contagem Contadores() const;

  private:
    RowSet SelectIn(const std::string& sql, const std::vector<Value>& params);

    struct State;
    std::unique_ptr<State> state_;
    ConnectParams params_;
};

}  // namespace db
