#pragma once
// TDmClientes: the contacts module. The monitor uses only its creation step,
// which prepares the local customer list; the module owns it.

#include <memory>

#include "data/recordset/ClientDataSet.h"

namespace records {

class TDmClientes {
  public:
    // DataModuleCreate: CdsClienteAux with ID (10), DESCRICAO (50), CNPJCPF (18), all strings, open and
    // empty.
    TDmClientes();
    TDmClientes(const TDmClientes&) = delete;
    TDmClientes& operator=(const TDmClientes&) = delete;

    std::unique_ptr<db::TClientDataSet> CdsClienteAux;
};

}  // namespace records
