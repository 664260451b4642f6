/*
 * Declares the Daruma table, an EscPosEpson subclass that replaces the code-page, drawer, logo, QR
 * and bar-code builders and sends no status requests.
 */
#pragma once
// Daruma (DR700/DR800 family): its own command set; condensed is narrower (ratio 0.8421).

#include "sat/escpos/EscPosEpson.h"

namespace sat {

class EscPosDaruma : public EscPosEpson {
  public:
    EscPosDaruma();

    TFiscalPosPrinterModelo Modelo() const override { return TFiscalPosPrinterModelo::ppEscDaruma; }
    // With 48 normal columns this gives 48 / 0.8421, whose whole part is 57 condensed columns,
    // against 64 for Epson's 0.75.
    double RazaoCondensado() const override { return 0.8421; }
    std::string PaginaDeCodigo(TFiscalPosPaginaCodigo pagina) const override;
    std::string AbreGaveta(int gaveta, const TFiscalPosConfigGaveta& cfg) const override;
    std::string Logo(const TFiscalPosConfigLogo& cfg) const override;
    std::string QRCode(std::string_view dados, const TFiscalPosConfigQRCode& cfg) const override;
    std::optional<std::string> CodigoBarras(TipoCodigoBarras tipo, std::string_view preparado,
                                            const TFiscalPosConfigBarras& cfg) const override;
    std::vector<std::string> TagsNaoSuportadas() const override;
    // An empty list means no real-time status query is ever sent to this model.
    std::vector<std::string> PedidosStatus() const override { return {}; }
};

}  // namespace sat
