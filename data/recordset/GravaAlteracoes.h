#pragma once

#include "data/recordset/ClientDataSet.h"

namespace db {

// Starts the explicit transaction described by gTransDesc on gConexao, with a
// fresh random identifier (0 to 65634) and read-committed isolation.
void IniciaTransacao();

// The one write path: in one transaction, posts a pending insert or edit of
// `dataSet`, applies its change log (a change the database refuses stays in
// the log, with those after it, for the next call) and commits. Every error
// is shown in a message box and swallowed; the transaction is then rolled
// back so that it holds no locks, and the dataset keeps its unsaved state.
// Returns true when every change was written and committed.
bool GravaAlteracoes(TClientDataSet& dataSet);

}  // namespace db
