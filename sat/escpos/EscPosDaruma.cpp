/*
 * Fills the Daruma command table and overrides the Epson builders where Daruma differs: no
 * code-page or logo command, one fixed drawer command, its own QR layout and a NUL-terminated ESC
 * b bar code. The Epson constructor runs first, so any field not set here, such as Zera, keeps
 * Epson's bytes. The inverted-print entries are cleared, so reverse printing sends nothing.
 */
#include "sat/escpos/EscPosDaruma.h"

#include <algorithm>

#include "sat/escpos/EscPosBytes.h"

namespace sat {

using namespace escpos_bytes;

EscPosDaruma::EscPosDaruma() {
    // The trailing DC2 is also CondensadoDesligado, so selecting the normal font leaves condensed
    // mode as well.
    cmd_.FonteNormal = B({ESC, '!', 0, DC2});
    cmd_.FonteA = B({DC4});
    cmd_.FonteB = B({ESC, SI});
    cmd_.NegritoLigado = B({ESC, 'E'});
    cmd_.NegritoDesligado = B({ESC, 'F'});
    cmd_.ExpandidoLigado = B({ESC, 'W', 1});
    cmd_.ExpandidoDesligado = B({ESC, 'W', 0});
    cmd_.SublinhadoLigado = B({ESC, '-', 1});
    cmd_.SublinhadoDesligado = B({ESC, '-', 0});
    cmd_.ItalicoLigado = B({ESC, '4', 1});
    cmd_.ItalicoDesligado = B({ESC, '4', 0});
    cmd_.CondensadoLigado = B({ESC, SI});
    cmd_.CondensadoDesligado = B({DC2});
    cmd_.InvertidoLigado.clear();
    cmd_.InvertidoDesligado.clear();
    cmd_.AlinhadoEsquerda = B({ESC, 'j', 0});
    cmd_.AlinhadoCentro = B({ESC, 'j', 1});
    cmd_.AlinhadoDireita = B({ESC, 'j', 2});
    // Both cut kinds send the same ESC m, so a partial-cut tag cuts exactly like a total one.
    cmd_.CorteTotal = B({ESC, 'm'});
    cmd_.CorteParcial = B({ESC, 'm'});
    cmd_.Beep = B({BEL});
}

std::string EscPosDaruma::PaginaDeCodigo(TFiscalPosPaginaCodigo) const {
    return {};  // the page is chosen in the printer's own set-up
}

// The drawer number and its timings are ignored; every drawer request sends the same two bytes.
std::string EscPosDaruma::AbreGaveta(int, const TFiscalPosConfigGaveta&) const {
    return B({ESC, 'p'});
}

std::string EscPosDaruma::Logo(const TFiscalPosConfigLogo&) const {
    return {};
}

std::string EscPosDaruma::QRCode(std::string_view dados, const TFiscalPosConfigQRCode& c) const {
    // ESC 0x81 nL nH width level data, with n = data length + 2.
    const TFiscalPosConfigQRCode cfg = TFiscalPosConfigQRCode::Clamped(c);
    // Indexed by the clamped ErrorLevel, so this relies on Clamped keeping it within 0..3; level 2
    // sends 'Q'.
    static constexpr char kNivel[] = {'L', 'M', 'Q', 'H'};
    // The +2 counts the width and level bytes that precede the data. For example, 100 data bytes
    // give nL = 102 and nH = 0.
    const std::size_t len = dados.size() + 2;
    std::string s = B({ESC, 0x81, static_cast<int>(len & 0xFF), static_cast<int>((len >> 8) & 0xFF),
                       cfg.LarguraModulo, kNivel[cfg.ErrorLevel]});
    s.append(dados);
    return s;
}

std::optional<std::string> EscPosDaruma::CodigoBarras(TipoCodigoBarras tipo, std::string_view preparado,
                                                      const TFiscalPosConfigBarras& cfg) const {
    // ESC b type width height show-text data NUL.
    int t = 0;
    // Daruma's own type numbers. All four Code 128 kinds share 5, and the prepared data goes
    // unchanged. UPC-E returns nullopt, so its content prints as text.
    switch (tipo) {
        case TipoCodigoBarras::EAN13:
            t = 1;
            break;
        case TipoCodigoBarras::EAN8:
            t = 2;
            break;
        case TipoCodigoBarras::Std:
            t = 3;
            break;
        case TipoCodigoBarras::Inter:
            t = 4;
            break;
        case TipoCodigoBarras::Code128:
        case TipoCodigoBarras::Code128A:
        case TipoCodigoBarras::Code128B:
        case TipoCodigoBarras::Code128C:
            t = 5;
            break;
        case TipoCodigoBarras::Code39:
            t = 6;
            break;
        case TipoCodigoBarras::Code93:
            t = 7;
            break;
        case TipoCodigoBarras::UPCA:
            t = 8;
            break;
        case TipoCodigoBarras::Codabar:
            t = 9;
            break;
        case TipoCodigoBarras::MSI:
            t = 10;
            break;
        case TipoCodigoBarras::Code11:
            t = 11;
            break;
        case TipoCodigoBarras::UPCE:
            return std::nullopt;
    }
    // A width of 0 means the default of 2, and other widths are held to 2..5. Heights are held to
    // 50..200, so 30 becomes 50 and 0 becomes 50.
    const int largura = cfg.LarguraLinha == 0 ? 2 : std::clamp(cfg.LarguraLinha, 2, 5);
    const int altura = cfg.Altura == 0 ? 50 : std::clamp(cfg.Altura, 50, 200);
    std::string s = B({ESC, 'b', t, largura, altura, cfg.MostrarCodigo ? 1 : 0});
    s.append(preparado);
    // No length byte is sent; the NUL is what ends the data.
    s += '\0';
    return s;
}

std::vector<std::string> EscPosDaruma::TagsNaoSuportadas() const {
    // These match the builders above: "<in>" has cleared commands, "</logo>" an empty Logo and
    // "<upce>" a nullopt bar code.
    return {"<code128c>", "<upce>", "<in>", "</in>", "</logo>"};
}

}  // namespace sat
