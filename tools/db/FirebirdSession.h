#pragma once
// One Firebird attachment with at most one open transaction, made for scripts and checks.
// The session owns the attachment and its transaction; both end with the session (an open
// transaction is rolled back). Firebird's headers stay in the .cpp.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dbtools {

struct ConnectionParams {
    std::string database;  // plain path: embedded engine; "host:path": through a server
    std::string user = "SYSDBA";
    std::string password;
    // Only when creating or attaching as owner: -1 leaves the database's setting alone, 0 turns
    // synchronous writes off (much faster, for scratch databases), 1 turns them on.
    int forcedWrites = -1;
};

using Row = std::vector<std::optional<std::string>>;  // a NULL column is std::nullopt

class FirebirdSession {
  public:
    // Creates a new database (default character set WIN1252, dialect 3, page size 8192) and
    // stays attached to it. Throws DatabaseError with the driver's text when it fails.
    static FirebirdSession Create(const ConnectionParams& params);
    static FirebirdSession Attach(const ConnectionParams& params);

    FirebirdSession(FirebirdSession&&) noexcept;
    FirebirdSession& operator=(FirebirdSession&&) noexcept;
    ~FirebirdSession();

    // Inside the open transaction when there is one, else in a transaction of its own that is
    // committed at once. Parameters ("?") are passed as UTF-8 texts (nullopt = NULL); the engine
    // converts them to the column types.
    void Execute(std::string_view sql, const Row& params = {});
    // Every column of every row as text (numbers in the engine's own format).
    std::vector<Row> Query(std::string_view sql, const Row& params = {});

    void StartTransaction();
    void Commit();
    void Rollback();

    // Detaches and deletes the database file; the session is unusable afterwards.
    void DropDatabase();

  private:
    struct Impl;
    explicit FirebirdSession(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace dbtools
