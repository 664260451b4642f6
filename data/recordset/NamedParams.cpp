/*
 * Scans a statement once, left to right, copying quoted texts and comments verbatim and replacing
 * each ':name' marker with '?' while recording the name, so the names list lines up with the
 * positional markers of the output.
 */
#include "data/recordset/NamedParams.h"

#include <cctype>

namespace db {

namespace {

bool IsNameChar(char c) {
    // Letters, digits, '_' and '$' continue a name; the cast to unsigned char keeps isalnum
    // defined for bytes above 127.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

}  // namespace

ParsedSql ParseNamedParams(const std::string& sql) {
    ParsedSql out;
    out.sql.reserve(sql.size());
    std::size_t i = 0;
    while (i < sql.size()) {
        char c = sql[i];
        if (c == '\'' || c == '"') {
            std::size_t end = sql.find(c, i + 1);
            // A doubled quote inside a quoted text escapes it, so the search skips the pair: in
            // 'it''s' the first find stops at index 3, sql[4] is a quote, and the next find from 5
            // reaches the closing quote at 6.
            while (end != std::string::npos && end + 1 < sql.size() && sql[end + 1] == c) {
                end = sql.find(c, end + 2);
            }
            // An unclosed quote or identifier runs to the end of the statement.
            end = end == std::string::npos ? sql.size() : end + 1;
            out.sql.append(sql, i, end - i);
            i = end;
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            // The line comment stops before its newline, which the next pass copies as an ordinary
            // character.
            std::size_t end = sql.find('\n', i);
            end = end == std::string::npos ? sql.size() : end;
            out.sql.append(sql, i, end - i);
            i = end;
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            std::size_t end = sql.find("*/", i + 2);
            end = end == std::string::npos ? sql.size() : end + 2;
            out.sql.append(sql, i, end - i);
            i = end;
        } else if (c == ':' && i + 1 < sql.size() && IsNameChar(sql[i + 1])) {
            std::size_t end = i + 1;
            while (end < sql.size() && IsNameChar(sql[end])) ++end;
            out.names.push_back(sql.substr(i + 1, end - i - 1));
            out.sql += '?';
            i = end;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

}  // namespace db
