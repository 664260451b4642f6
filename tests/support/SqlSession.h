#pragma once
// Reads and writes a test database through the program's own connection, every value as text
// (a null as std::nullopt), so that a test compares rows with plain literals.

#include <optional>
#include <string>
#include <vector>

#include "data/recordset/Connection.h"

using TextRow = std::vector<std::optional<std::string>>;

class SqlSession {
  public:
    // "SYSDBA" with `password`; a plain path uses the embedded engine.
    explicit SqlSession(const std::string& database, const std::string& password = "");

    // Each outside an explicit transaction: committed at once. Throws db::FirebirdError.
    void Execute(const std::string& sql, const std::vector<db::Value>& params = {});
    std::vector<TextRow> Query(const std::string& sql, const std::vector<db::Value>& params = {});

  private:
    db::Connection connection_;
};
