/*
 * Holds the SQL as lines joined with newlines. Every change of the lines closes the query and
 * rebuilds the parameter list, while Open and ExecSQL parse the text again, bind values in marker
 * order and hand the positional statement to the connection. Open keeps the whole row set, with a
 * row cursor that FieldByName reads.
 */
#include "data/recordset/SQLQuery.h"

#include "data/firebird/FirebirdError.h"
#include "data/recordset/NamedParams.h"
#include "platform/core/Text.h"

namespace db {

std::string TSQLQuery::Text() const {
    std::string text;
    for (std::size_t i = 0; i < sql_.size(); ++i) {
        // Joining with '\n' keeps a '--' comment on one line from swallowing the line after it.
        if (i) text += '\n';
        text += sql_[i];
    }
    return text;
}

void TSQLQuery::ClearSQL() {
    sql_.clear();
    Rebuild();
}

void TSQLQuery::AddSQL(const std::string& line) {
    sql_.push_back(line);
    Rebuild();
}

void TSQLQuery::SetSQL(const std::vector<std::string>& lines) {
    sql_ = lines;
    Rebuild();
}

void TSQLQuery::Rebuild() {
    Close();
    ParsedSql parsed = ParseNamedParams(Text());
    TParams rebuilt;
    for (const std::string& name : parsed.names) {
        TParam& p = rebuilt.Add(name);
        // Values of names that survive the edit are carried over; a new name starts with a default
        // Value.
        if (const TParam* old = params_.FindParam(name)) p.SetValue(old->AsValue());
    }
    params_ = std::move(rebuilt);
}

std::vector<Value> TSQLQuery::Bound(const std::vector<std::string>& names) const {
    std::vector<Value> values;
    values.reserve(names.size());
    // One value per marker, so a name used twice is bound twice; ParamByName throws if the
    // parameter was removed through Params().
    for (const std::string& name : names) values.push_back(params_.ParamByName(name).AsValue());
    return values;
}

void TSQLQuery::Open() {
    if (!connection_) throw FirebirdError("a consulta não tem conexão");
    // The previous result is dropped first, so a failing Select leaves the query closed with no
    // rows.
    Close();
    ParsedSql parsed = ParseNamedParams(Text());
    result_ = connection_->Select(parsed.sql, Bound(parsed.names));
    row_ = 0;
    active_ = true;
}

std::uint64_t TSQLQuery::ExecSQL() {
    if (!connection_) throw FirebirdError("a consulta não tem conexão");
    Close();
    ParsedSql parsed = ParseNamedParams(Text());
    return connection_->Execute(parsed.sql, Bound(parsed.names));
}

void TSQLQuery::Close() {
    result_ = RowSet{};
    row_ = 0;
    active_ = false;
}

const Value& TSQLQuery::FieldByName(const std::string& name) const {
    // Past the last row, and likewise on an empty result or a closed query, there is no current
    // row.
    if (Eof()) throw FirebirdError("não há registro atual para ler '" + name + "'");
    for (std::size_t i = 0; i < result_.columns.size(); ++i) {
        // The first column whose name matches without regard to case wins.
        if (platform::EqualsNoCase(result_.columns[i].name, name)) return result_.rows[row_][i];
    }
    throw FirebirdError("campo '" + name + "' não encontrado");
}

}  // namespace db
