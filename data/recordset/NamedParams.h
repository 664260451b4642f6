#pragma once

#include <string>
#include <vector>

namespace db {

// A statement with ":name" markers rewritten to the positional "?" that the
// server takes, and the names in marker order (a name may repeat). Markers in
// quoted texts, quoted identifiers and comments are left alone.
struct ParsedSql {
    std::string sql;
    std::vector<std::string> names;
};

ParsedSql ParseNamedParams(const std::string& sql);

}  // namespace db
