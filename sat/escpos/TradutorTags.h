#pragma once
// Turns text in the receipt tag language into printer bytes for one print: tags become the
// commands of the model's table, blocks are rendered, the font and alignment are tracked so that
// drawn lines and padded blocks use the column count in force. The settings blocks
// ("<qrcode_tipo>", "<barra_altura>", ...) change the driver's settings it was given by reference;
// those must outlive the translator.

#include <cstdint>
#include <string>
#include <string_view>

#include "sat/escpos/EscPosEpson.h"
#include "sat/escpos/EstadoFonte.h"
#include "sat/escpos/FiscalPosPrinterTypes.h"

namespace sat {

struct ContextoTraducao {
    const EscPosEpson& Comandos;
    double RazaoCondensado = 0.75;
    int ColunasFonteNormal = 48;
    int LinhasEntreCupons = 0;
    std::uint8_t EspacoEntreLinhas = 0;
    TFiscalPosPaginaCodigo PaginaDeCodigo = TFiscalPosPaginaCodigo::pc850;
    TFiscalPosConfigBarras& ConfigBarras;
    TFiscalPosConfigQRCode& ConfigQRCode;
    TFiscalPosConfigLogo& ConfigLogo;
    TFiscalPosConfigGaveta& ConfigGaveta;
};

// Column counts of a normal font width: condensed = whole part of normal / ratio, expanded = half.
int ColunasCondensadas(int colunasNormal, double razao);
int ColunasExpandidas(int colunasNormal);

class TradutorTags {
  public:
    explicit TradutorTags(ContextoTraducao contexto);

    std::string Traduzir(std::string_view texto);

    // True once "</zera>" was translated (the printer was reset and initialised).
    bool Zerou() const { return zerou_; }
    const EstadoFonte& Estado() const { return estado_; }
    int ColunasAtuais() const;

  private:
    struct Saida {
        std::string bytes;
        std::size_t visiveis = 0;  // characters that take a column
    };

    void TraduzirEm(std::string_view texto, Saida& out);
    void Texto(std::string_view texto, Saida& out) const;
    bool TagSimples(std::string_view nome, Saida& out);
    bool EhBloco(std::string_view nome) const;
    void Bloco(std::string_view nome, std::string_view conteudo, Saida& out);
    std::string Avanco() const;

    ContextoTraducao ctx_;
    EstadoFonte estado_;
    bool zerou_ = false;
};

}  // namespace sat
