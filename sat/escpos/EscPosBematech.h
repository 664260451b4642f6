#pragma once
// Bematech (MP-4200 family) commands: Epson's table with Bematech's own style, cut, bar-code,
// QR, logo, drawer and code-page commands.

#include "sat/escpos/EscPosEpson.h"

namespace sat {

class EscPosBematech : public EscPosEpson {
  public:
    EscPosBematech();

    TFiscalPosPrinterModelo Modelo() const override { return TFiscalPosPrinterModelo::ppEscBematech; }
    std::string PaginaDeCodigo(TFiscalPosPaginaCodigo pagina) const override;
    std::string AbreGaveta(int gaveta, const TFiscalPosConfigGaveta& cfg) const override;
    std::string Logo(const TFiscalPosConfigLogo& cfg) const override;
    std::string QRCode(std::string_view dados, const TFiscalPosConfigQRCode& cfg) const override;
    std::optional<std::string> CodigoBarras(TipoCodigoBarras tipo, std::string_view preparado,
                                            const TFiscalPosConfigBarras& cfg) const override;
    std::vector<std::string> TagsNaoSuportadas() const override;
};

}  // namespace sat
