#include "records/auxiliares/DmClientes.h"

#include "data/db/InMemoryTables.h"

namespace records {

TDmClientes::TDmClientes() : CdsClienteAux(db::CriaTabelaClienteAux()) {}

}  // namespace records
