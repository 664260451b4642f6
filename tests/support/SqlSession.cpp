/*
 * Opens a db::Connection as SYSDBA at construction and passes Execute straight through. Query
 * converts each selected row into a TextRow: a null becomes std::nullopt and every other value
 * goes through db::ValueToText.
 */
#include "tests/support/SqlSession.h"

SqlSession::SqlSession(const std::string& database, const std::string& password) {
    connection_.Open({database, "SYSDBA", password});
}

void SqlSession::Execute(const std::string& sql, const std::vector<db::Value>& params) {
    connection_.Execute(sql, params);
}

std::vector<TextRow> SqlSession::Query(const std::string& sql, const std::vector<db::Value>& params) {
    std::vector<TextRow> rows;
    for (const std::vector<db::Value>& values : connection_.Select(sql, params).rows) {
        TextRow row;
        for (const db::Value& value : values) {
            row.push_back(db::IsNull(value) ? std::nullopt
                                            : std::optional<std::string>(db::ValueToText(value)));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}
