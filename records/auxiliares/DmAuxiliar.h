#pragma once
// TDmAuxiliar: the auxiliary module of the tax-authority files. The monitor
// uses only its creation step, which prepares three local tables; the module
// owns them and frees them with itself.

#include <memory>

#include "data/recordset/ClientDataSet.h"

namespace records {

class TDmAuxiliar {
  public:
    // DataModuleCreate: the three tables open and empty.
    TDmAuxiliar();
    TDmAuxiliar(const TDmAuxiliar&) = delete;
    TDmAuxiliar& operator=(const TDmAuxiliar&) = delete;

    std::unique_ptr<db::TClientDataSet> CdsRegAuxVP;         // Registro (string 2), Total (integer)
    std::unique_ptr<db::TClientDataSet> ControleLinhaBloco;  // BLOCO (string 4), QUANT (integer)
    std::unique_ptr<db::TClientDataSet> CdsListaEstoque;  // IDPRODUTO (integer), DESCRICAO (50), UNIDADE (3)
};

}  // namespace records
