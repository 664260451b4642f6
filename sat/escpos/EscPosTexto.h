#pragma once
// Plain-text printer: no commands at all. Lines, feeds and padded blocks still print; bar codes
// and QR codes print their content as text.

#include "sat/escpos/EscPosEpson.h"

namespace sat {

class EscPosTexto : public EscPosEpson {
  public:
    EscPosTexto();

    TFiscalPosPrinterModelo Modelo() const override { return TFiscalPosPrinterModelo::ppTexto; }
    std::string EspacoEntreLinhas(std::uint8_t) const override { return {}; }
    std::string PaginaDeCodigo(TFiscalPosPaginaCodigo) const override { return {}; }
    std::string AbreGaveta(int, const TFiscalPosConfigGaveta&) const override { return {}; }
    std::string Logo(const TFiscalPosConfigLogo&) const override { return {}; }
    std::string QRCode(std::string_view dados, const TFiscalPosConfigQRCode&) const override {
        return std::string(dados);
    }
    std::optional<std::string> CodigoBarras(TipoCodigoBarras, std::string_view,
                                            const TFiscalPosConfigBarras&) const override {
        return std::nullopt;
    }
    std::vector<std::string> TagsNaoSuportadas() const override;
    std::vector<std::string> PedidosStatus() const override { return {}; }
};

}  // namespace sat
