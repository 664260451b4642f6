#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "data/firebird/FirebirdError.h"
#include "data/recordset/ClientDataSet.h"
#include "data/recordset/SQLQuery.h"

namespace db {

// The database refused one logged change (a constraint, a lock conflict, the
// row gone): the change stays in the log to be offered again. Any other error
// while applying is a fault of the record set or its declaration.
class ERecordRefused : public FirebirdError {
  public:
    using FirebirdError::FirebirdError;
};

// A provider (Dsp...): loads rows through its query and turns a record set's
// logged changes into INSERT/UPDATE/DELETE statements on the table that its
// table-name handler names, locating rows by the key fields alone. It does
// not own the query, which must outlive it; it never takes SQL from the
// record set.
class TDataSetProvider {
  public:
    explicit TDataSetProvider(TSQLQuery& query, std::string name = {})
        : query_(&query), name_(std::move(name)) {}

    TSQLQuery& DataSet() const { return *query_; }
    const std::string& Name() const { return name_; }

    // Returns the table written back to, in capitals (Dsp...GetTableName).
    std::function<std::string()> OnGetTableName;
    std::string TableName() const;

    // Runs the query with the record set's parameter values (by name).
    RowSet Fetch(const TParams& params);

    // Writes one logged change in the connection's active transaction (or
    // its own). Throws ERecordRefused when the database refuses it or an
    // update or delete finds no row by its key; FirebirdError for a fault of
    // the layer (no table name, no key field, a column the table lacks, a
    // value that cannot be converted).
    void ApplyRecord(const TClientDataSet& dataSet, const TClientDataSet::Record& record);

  private:
    // Statement texts already built, by change kind and the fields it writes,
    // so a save of a known shape builds no SQL.
    const std::string& StatementText(const TClientDataSet& dataSet, TClientDataSet::RecordStatus status,
                                     const std::string& shape);

    TSQLQuery* query_;
    std::string name_;
    std::string cachedTable_;
    std::unordered_map<std::string, std::string> texts_;
};

}  // namespace db
