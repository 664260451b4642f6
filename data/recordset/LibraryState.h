#pragma once

#include <cstdint>
#include <string>

#include "data/firebird/TransactionDesc.h"
#include "data/recordset/Connection.h"

namespace db {

// Unit-wide state of the utility library, one instance each for the process,
// used on the main thread only.

// The shared connection; owned by TDmConexao, set only once it has opened.
extern Connection* gConexao;
// The one explicit transaction (IniciaTransacao / GravaAlteracoes).
extern TTransactionDesc gTransDesc;
// EMPRESA.ID of the current company.
extern std::int32_t gIDEmpresa;
// The executable's file name without its extension.
extern std::string gNomeModulo;

}  // namespace db
