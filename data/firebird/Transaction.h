#pragma once

#include <memory>

namespace Firebird {
class ITransaction;
}

namespace db {

// How a transaction meets locked rows: wait for them (the program's setting),
// fail at once, or wait at most a number of seconds.
struct TransactionOptions {
    bool readOnly = false;
    bool waitOnLocks = true;
    int lockTimeoutSeconds = 0;  // > 0: wait at most this long (with waitOnLocks)
};

// Owns one Firebird transaction (read committed, record version). Rolls back
// in its destructor unless Commit or Rollback ended it first. Move-only.
class Transaction {
  public:
    Transaction(Transaction&&) noexcept;
    Transaction& operator=(Transaction&&) noexcept;
    ~Transaction();

    void Commit();
    void Rollback();
    bool Active() const { return handle_ != nullptr; }
    Firebird::ITransaction* Handle() const { return handle_.get(); }

  private:
    friend class Attachment;
    struct Deleter {
        void operator()(Firebird::ITransaction* t) const noexcept;
    };
    explicit Transaction(Firebird::ITransaction* handle) : handle_(handle) {}
    std::unique_ptr<Firebird::ITransaction, Deleter> handle_;
};

}  // namespace db
