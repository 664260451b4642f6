#pragma once

#include "sat/device/FiscalSATDinamico.h"

namespace sat {

// Binding for makers' libraries exported with the stdcall convention.
class TFiscalSATDinamico_stdcall final : public TFiscalSATDinamico<TConvencaoStdcall> {
  public:
    using TFiscalSATDinamico::TFiscalSATDinamico;
    std::string GetModeloStr() const override { return "Emulador_SAT_Dinamico"; }
};

}  // namespace sat
