#pragma once

#include <string>

#include "data/recordset/ClientDataSet.h"

namespace db {

// Starts the explicit transaction described by gTransDesc on gConexao, with a
// fresh random identifier (0 to 65634) and read-committed isolation.
void IniciaTransacao();

// What a save came to. Converts to true exactly when every change was written
// and committed; otherwise `message` says why.
struct SaveResult {
    bool ok = true;
    std::string message;
    operator bool() const { return ok; }
};

// The one write path: in one transaction, posts a pending insert or edit of
// `dataSet`, applies its change log and commits.
// - A change the database refuses stays in the log, with those after it, for
//   the next call; the rest is committed and nothing is shown.
// - Every other error (a rule's abort, a required field without a value, a
//   fault of the record set such as no table name, no key field, a column the
//   table lacks or a value that cannot be converted) is shown in a message
//   box; the transaction is rolled back so that it holds no locks, and the
//   dataset keeps its unsaved state.
SaveResult GravaAlteracoes(TClientDataSet& dataSet);

}  // namespace db
