#pragma once
// Diebold (Procomp IM-series): Epson's table with its own expanded-off, italic, font, bar-code,
// QR and logo commands.

#include "sat/escpos/EscPosEpson.h"

namespace sat {

class EscPosDiebold : public EscPosEpson {
  public:
    EscPosDiebold();

    TFiscalPosPrinterModelo Modelo() const override { return TFiscalPosPrinterModelo::ppEscDiebold; }
    std::string Logo(const TFiscalPosConfigLogo& cfg) const override;
    std::string QRCode(std::string_view dados, const TFiscalPosConfigQRCode& cfg) const override;
    std::optional<std::string> CodigoBarras(TipoCodigoBarras tipo, std::string_view preparado,
                                            const TFiscalPosConfigBarras& cfg) const override;
    std::vector<std::string> TagsNaoSuportadas() const override;
};

}  // namespace sat
