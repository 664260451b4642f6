#include "sat/escpos/EscPosBematech.h"

#include <algorithm>

#include "sat/escpos/EscPosBytes.h"

namespace sat {

using namespace escpos_bytes;

EscPosBematech::EscPosBematech() {
    cmd_.NegritoLigado = B({ESC, 'E'});
    cmd_.NegritoDesligado = B({ESC, 'F'});
    cmd_.ExpandidoLigado = B({ESC, 'W', 1});
    cmd_.ExpandidoDesligado = B({ESC, 'W', 0});
    cmd_.ItalicoLigado = B({ESC, '4'});
    cmd_.ItalicoDesligado = B({ESC, '5'});
    cmd_.CondensadoLigado = B({ESC, SI});
    cmd_.CondensadoDesligado = B({ESC, 'H'});
    cmd_.FonteB = B({ESC, SI});
    cmd_.FonteA = B({ESC, 'H'});
    cmd_.CorteTotal = B({ESC, 'w'});
    cmd_.CorteParcial = B({ESC, 'm'});
}

std::string EscPosBematech::PaginaDeCodigo(TFiscalPosPaginaCodigo pagina) const {
    // Bematech's own table numbers; pages it lacks are left at the printer's setting.
    switch (pagina) {
        case TFiscalPosPaginaCodigo::pc437:
            return B({ESC, 't', 3});
        case TFiscalPosPaginaCodigo::pc850:
            return B({ESC, 't', 2});
        case TFiscalPosPaginaCodigo::pc860:
            return B({ESC, 't', 4});
        default:
            break;
    }
    return {};
}

std::string EscPosBematech::AbreGaveta(int gaveta, const TFiscalPosConfigGaveta& cfg) const {
    // ESC v n pulses drawer 1 for n ms, ESC 0x80 n drawer 2.
    return B({ESC, gaveta == 2 ? 0x80 : 'v', cfg.TempoON});
}

std::string EscPosBematech::Logo(const TFiscalPosConfigLogo& cfg) const {
    if (cfg.IgnorarLogo) return {};
    int n = (cfg.KeyCode1 >= '0' && cfg.KeyCode1 <= '9') ? cfg.KeyCode1 - '0' : cfg.KeyCode1;
    int m = (cfg.FatorX > 1 ? 1 : 0) + (cfg.FatorY > 1 ? 2 : 0);
    return B({FS, 'p', n, m});
}

std::string EscPosBematech::QRCode(std::string_view dados, const TFiscalPosConfigQRCode& c) const {
    // GS k Q: error level (1-4), module size, version (0 = automatic), encoding (1 = byte), length.
    const TFiscalPosConfigQRCode cfg = TFiscalPosConfigQRCode::Clamped(c);
    const std::size_t len = dados.size();
    std::string s = B({GS, 'k', 'Q', cfg.ErrorLevel + 1, cfg.LarguraModulo, 0, 1,
                       static_cast<int>(len & 0xFF), static_cast<int>((len >> 8) & 0xFF)});
    s.append(dados);
    return s;
}

std::optional<std::string> EscPosBematech::CodigoBarras(TipoCodigoBarras tipo, std::string_view preparado,
                                                        const TFiscalPosConfigBarras& cfg) const {
    // Bematech picks the Code 128 code sets itself: the data goes without a "{X" prefix, and
    // Code 128 C prints as Code 128 of the digits.
    const bool code128 = tipo == TipoCodigoBarras::Code128 || tipo == TipoCodigoBarras::Code128A ||
                         tipo == TipoCodigoBarras::Code128B || tipo == TipoCodigoBarras::Code128C;
    if (!code128) {
        TFiscalPosConfigBarras ajustada = cfg;
        if (ajustada.LarguraLinha == 1) ajustada.LarguraLinha = 2;  // narrowest Bematech width
        return EscPosEpson::CodigoBarras(tipo, preparado, ajustada);
    }
    std::string dados(preparado);
    if (dados.size() > 1 && dados.front() == '{') dados.erase(0, 2);
    dados.resize(std::min<std::size_t>(dados.size(), 255));
    const int largura = cfg.LarguraLinha == 0 ? 2 : std::clamp(cfg.LarguraLinha, 2, 4);
    const int altura = cfg.Altura == 0 ? 50 : std::clamp(cfg.Altura, 1, 255);
    std::string s = B({GS, 'w', largura, GS, 'h', altura, GS, 'H', cfg.MostrarCodigo ? 2 : 0});
    s += B({GS, 'k', 73, static_cast<int>(dados.size())});
    s += dados;
    return s;
}

std::vector<std::string> EscPosBematech::TagsNaoSuportadas() const {
    return {"<code128c>", "<std>", "<code11>", "<msi>"};
}

}  // namespace sat
