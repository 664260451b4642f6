/*
 * Creates the three in-memory tables through the shared factories; the module then owns them.
 */
#include "records/auxiliares/DmAuxiliar.h"

#include "data/modules/InMemoryTables.h"

namespace records {

TDmAuxiliar::TDmAuxiliar()
    : CdsRegAuxVP(db::CriaTabelaRegAuxVP()),
      ControleLinhaBloco(db::CriaTabelaControleLinhaBloco()),
      CdsListaEstoque(db::CriaTabelaListaEstoque()) {}

}  // namespace records
