#pragma once
// The common shape of the query operations that rewrite their query's text.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "data/recordset/ClientDataSet.h"
#include "data/recordset/SQLQuery.h"

namespace records {

// Closes the record set, gives its query the new lines, takes the parameter
// list that the lines declare, sets each named parameter, opens the record
// set (every row at once) and tells whether it holds a row. Every value that
// comes from outside the program travels as a parameter, never in the text.
bool Recarrega(db::TClientDataSet& dataSet, db::TSQLQuery& query, const std::vector<std::string>& linhas,
               std::initializer_list<std::pair<const char*, db::Value>> parametros);

}  // namespace records
