#pragma once
// ESC/POS as published by Epson: the command table of ppEscPosEpson and the base the other
// models override. Stateless; one instance per driver, owned by it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sat/escpos/EscPosComandos.h"
#include "sat/escpos/FiscalPosPrinterTypes.h"
#include "sat/escpos/TipoCodigoBarras.h"

namespace sat {

class EscPosEpson {
  public:
    EscPosEpson();
    EscPosEpson(const EscPosEpson&) = delete;
    EscPosEpson& operator=(const EscPosEpson&) = delete;
    virtual ~EscPosEpson() = default;

    virtual TFiscalPosPrinterModelo Modelo() const { return TFiscalPosPrinterModelo::ppEscPosEpson; }
    const EscPosComandos& Cmd() const { return cmd_; }

    // Condensed column count = whole part of normal / this.
    virtual double RazaoCondensado() const { return 0.75; }

    // Line spacing then code page: what follows the reset and what a fresh port gets first.
    std::string Inicializacao(std::uint8_t espacoEntreLinhas, TFiscalPosPaginaCodigo pagina) const;
    virtual std::string EspacoEntreLinhas(std::uint8_t espaco) const;
    virtual std::string PaginaDeCodigo(TFiscalPosPaginaCodigo pagina) const;

    virtual std::string AbreGaveta(int gaveta, const TFiscalPosConfigGaveta& cfg) const;
    virtual std::string Logo(const TFiscalPosConfigLogo& cfg) const;
    virtual std::string QRCode(std::string_view dados, const TFiscalPosConfigQRCode& cfg) const;
    // Command bytes of a bar code from prepared content; nullopt when the model cannot print
    // this kind (the content is then printed as plain text).
    virtual std::optional<std::string> CodigoBarras(TipoCodigoBarras tipo, std::string_view preparado,
                                                    const TFiscalPosConfigBarras& cfg) const;

    // Tags that give nothing (or plain text) on this model, as written in the tag language.
    virtual std::vector<std::string> TagsNaoSuportadas() const;

    // Real-time status requests (one reply byte each) and information requests; empty when the
    // model has none.
    virtual std::vector<std::string> PedidosStatus() const;
    virtual TFiscalPosPrinterStatus InterpretaStatus(const std::vector<int>& respostas,
                                                     const TFiscalPosConfigGaveta& gaveta) const;

  protected:
    EscPosComandos cmd_;
};

}  // namespace sat
