/*
 * Definitions of the library's process-wide globals, each starting null, empty or zero.
 */
#include "data/recordset/LibraryState.h"

namespace db {

Connection* gConexao = nullptr;
TTransactionDesc gTransDesc;
std::int32_t gIDEmpresa = 0;
std::string gNomeModulo;

}  // namespace db
