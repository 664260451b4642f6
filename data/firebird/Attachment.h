#pragma once

#include <memory>
#include <optional>
#include <string>

#include "data/firebird/Statement.h"
#include "data/firebird/Transaction.h"

namespace Firebird {
class IAttachment;
}

namespace db {

// Where and as whom to attach. A plain path opens the file with the embedded
// engine; "host:path" goes through that server. The connection always speaks
// UTF8 in dialect 3.
struct ConnectParams {
    std::string database;
    std::string user = "SYSDBA";
    std::string password;
};

// Owns one Firebird attachment; detaches in its destructor. Move-only.
// Statements and transactions started from it must not outlive it.
class Attachment {
  public:
    // `forcedWrites`, when given, switches the database's synchronous writes
    // on or off for good (only its owner may).
    static Attachment Open(const ConnectParams& params, std::optional<bool> forcedWrites = std::nullopt);
    // Creates a new database file (page size 8192, default character set
    // `charset`) and returns the attachment to it. Without forced writes the
    // engine does not flush each commit to disk (scratch databases only).
    static Attachment Create(const ConnectParams& params, const std::string& charset = "WIN1252",
                             bool forcedWrites = true);

    Attachment(Attachment&&) noexcept;
    Attachment& operator=(Attachment&&) noexcept;
    ~Attachment();

    Transaction StartTransaction(const TransactionOptions& options = {});
    Statement Prepare(Transaction& transaction, const std::string& sql);
    void ExecuteImmediate(Transaction& transaction, const std::string& sql);

    // Detaches now, reporting a failure (the destructor cannot).
    void Detach();
    // Deletes the database file and ends the attachment; statements and
    // transactions of it must be gone first.
    void Drop();

    Firebird::IAttachment* Handle() const { return handle_.get(); }

  private:
    struct Deleter {
        void operator()(Firebird::IAttachment* a) const noexcept;
    };
    explicit Attachment(Firebird::IAttachment* handle) : handle_(handle) {}
    std::unique_ptr<Firebird::IAttachment, Deleter> handle_;
};

}  // namespace db
