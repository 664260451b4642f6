#pragma once
// Elgin (i7/i9 family): Bematech's table with Epson's QR command.

#include "sat/escpos/EscPosBematech.h"

namespace sat {

class EscPosElgin : public EscPosBematech {
  public:
    TFiscalPosPrinterModelo Modelo() const override { return TFiscalPosPrinterModelo::ppEscElgin; }
    std::string QRCode(std::string_view dados, const TFiscalPosConfigQRCode& cfg) const override {
        return EscPosEpson::QRCode(dados, cfg);
    }
};

}  // namespace sat
