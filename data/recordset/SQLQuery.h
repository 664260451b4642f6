#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/recordset/Connection.h"
#include "data/recordset/Params.h"

namespace db {

// A query component (Qry...): SQL lines with ":name" parameters, run on a
// connection it does not own (which must outlive it). Open loads every row
// of the result at once; ExecSQL runs a statement without rows.
class TSQLQuery {
  public:
    explicit TSQLQuery(Connection* connection = nullptr) : connection_(connection) {}

    void SetConnection(Connection* connection) { connection_ = connection; }
    Connection* GetConnection() const { return connection_; }

    // Changing the SQL closes the query and rebuilds the parameter list from
    // the ":name" markers (values of names that stay are kept).
    void ClearSQL();
    void AddSQL(const std::string& line);
    void SetSQL(const std::vector<std::string>& lines);
    const std::vector<std::string>& SQL() const { return sql_; }
    std::string Text() const;

    TParams& Params() { return params_; }
    const TParams& Params() const { return params_; }
    TParam& ParamByName(const std::string& name) { return params_.ParamByName(name); }

    void Open();
    std::uint64_t ExecSQL();
    void Close();
    bool Active() const { return active_; }

    // The loaded result (after Open) and a cursor over it.
    const RowSet& Result() const { return result_; }
    bool IsEmpty() const { return result_.rows.empty(); }
    bool Eof() const { return row_ >= result_.rows.size(); }
    void First() { row_ = 0; }
    void Next() { ++row_; }
    // Value of a column of the current row, by name without regard to case.
    const Value& FieldByName(const std::string& name) const;

  private:
    void Rebuild();
    std::vector<Value> Bound(const std::vector<std::string>& names) const;

    Connection* connection_;
    std::vector<std::string> sql_;
    TParams params_;
    RowSet result_;
    std::size_t row_ = 0;
    bool active_ = false;
};

}  // namespace db
