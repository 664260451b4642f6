#pragma once
// The command table of a printer model; the caller owns it.

#include <memory>

#include "sat/escpos/EscPosEpson.h"

namespace sat {

std::unique_ptr<EscPosEpson> CriaComandosModelo(TFiscalPosPrinterModelo modelo);

}  // namespace sat
