#pragma once
// Cuts an isql-style SQL script into the statements the engine runs one by one.
// Plain value types: the caller owns the script text and the returned statements.

#include <string>
#include <string_view>
#include <vector>

namespace dbtools {

struct SqlStatement {
    std::string text;  // without its terminator, blanks around it trimmed
    int line = 0;      // 1-based line of the script on which the statement starts
};

class SqlScriptSplitter {
  public:
    // Statements end at the current terminator (";" at first), except inside string literals,
    // quoted identifiers and comments. "SET TERM x" changes the terminator and is not returned;
    // empty statements and comment-only pieces are dropped.
    static std::vector<SqlStatement> Split(std::string_view script);

    // True for commands that only isql understands and that the engine needs no help with
    // (SET SQL DIALECT, SET NAMES, SET AUTODDL, SET ECHO, COMMIT, ...): the creator skips them.
    static bool IsClientCommand(std::string_view statement);

    // True for statements a schema script must not contain because the creator does their job
    // (CREATE DATABASE, CONNECT, DROP DATABASE).
    static bool IsDatabaseCommand(std::string_view statement);
};

}  // namespace dbtools
