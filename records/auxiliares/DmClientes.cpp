/*
 * Creates the customer table through its factory; the module owns it.
 */
#include "records/auxiliares/DmClientes.h"

#include "data/modules/InMemoryTables.h"

namespace records {

TDmClientes::TDmClientes() : CdsClienteAux(db::CriaTabelaClienteAux()) {}

}  // namespace records
