#pragma once

#include "sat/device/FiscalSATDinamico.h"

namespace sat {

// Binding for makers' libraries exported with the cdecl convention.
class TFiscalSATDinamico_cdecl final : public TFiscalSATDinamico<TConvencaoCdecl> {
  public:
    using TFiscalSATDinamico::TFiscalSATDinamico;
    std::string GetModeloStr() const override { return "Emulador_SAT_Dinamico_cdecl"; }
};

}  // namespace sat
