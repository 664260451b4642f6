/*
 * Edits the Epson table for Diebold: only the expanded-off, italic and font entries change, and
 * the rest keep Epson's bytes. Its logo always uses FS p, never the GS ( L form. Its QR code is a
 * single GS k Q command, and its bar codes differ from Epson's only for Code 128.
 */
#include "sat/escpos/EscPosDiebold.h"

#include <algorithm>

#include "sat/escpos/EscPosBytes.h"

namespace sat {

using namespace escpos_bytes;

EscPosDiebold::EscPosDiebold() {
    // ESC ! 0 clears every print-mode bit, the same bytes as FonteA below, so turning expanded off
    // also returns to font A.
    cmd_.ExpandidoDesligado = B({ESC, '!', 0});
    cmd_.ItalicoLigado = B({ESC, '4'});
    cmd_.ItalicoDesligado = B({ESC, '5'});
    // Fonts through the print-mode byte (bit 0 selects font B).
    cmd_.FonteA = B({ESC, '!', 0});
    cmd_.FonteB = B({ESC, '!', 1});
}

std::string EscPosDiebold::Logo(const TFiscalPosConfigLogo& cfg) const {
    if (cfg.IgnorarLogo) return {};
    // An ASCII digit such as '1' becomes image 1, and other values pass as they are. m sets bit 0
    // when FatorX > 1 and bit 1 when FatorY > 1, so FatorX 2 with FatorY 1 gives m = 1.
    int n = (cfg.KeyCode1 >= '0' && cfg.KeyCode1 <= '9') ? cfg.KeyCode1 - '0' : cfg.KeyCode1;
    int m = (cfg.FatorX > 1 ? 1 : 0) + (cfg.FatorY > 1 ? 2 : 0);
    return B({FS, 'p', n, m});
}

std::string EscPosDiebold::QRCode(std::string_view dados, const TFiscalPosConfigQRCode& c) const {
    // GS k Q as the IM-series: level, module size, then the data length (low byte first).
    const TFiscalPosConfigQRCode cfg = TFiscalPosConfigQRCode::Clamped(c);
    const std::size_t len = dados.size();
    // ErrorLevel goes unshifted, and no version or encoding bytes precede the length. For example,
    // 300 data bytes send 0x2C then 0x01.
    std::string s = B({GS, 'k', 'Q', cfg.ErrorLevel, cfg.LarguraModulo, static_cast<int>(len & 0xFF),
                       static_cast<int>((len >> 8) & 0xFF)});
    s.append(dados);
    return s;
}

std::optional<std::string> EscPosDiebold::CodigoBarras(TipoCodigoBarras tipo, std::string_view preparado,
                                                       const TFiscalPosConfigBarras& cfg) const {
    // The IM-series chooses Code 128 code sets itself: no "{X" prefix, Code 128 C as Code 128.
    const bool code128 = tipo == TipoCodigoBarras::Code128 || tipo == TipoCodigoBarras::Code128A ||
                         tipo == TipoCodigoBarras::Code128B || tipo == TipoCodigoBarras::Code128C;
    if (!code128) return EscPosEpson::CodigoBarras(tipo, preparado, cfg);
    std::string dados(preparado);
    // Drops a two-byte code-set prefix such as "{B"; a lone "{" is kept as data.
    if (dados.size() > 1 && dados.front() == '{') dados.erase(0, 2);
    // The length goes in one byte, so data past 255 bytes is cut.
    dados.resize(std::min<std::size_t>(dados.size(), 255));
    // A width of 0 means 2, and other widths are held to 1..4, so 9 becomes 4.
    const int largura = cfg.LarguraLinha == 0 ? 2 : std::clamp(cfg.LarguraLinha, 1, 4);
    const int altura = cfg.Altura == 0 ? 50 : std::clamp(cfg.Altura, 1, 255);
    std::string s = B({GS, 'w', largura, GS, 'h', altura, GS, 'H', cfg.MostrarCodigo ? 2 : 0});
    s += B({GS, 'k', 73, static_cast<int>(dados.size())});
    s += dados;
    return s;
}

std::vector<std::string> EscPosDiebold::TagsNaoSuportadas() const {
    return {"<code128c>", "<std>", "<code11>", "<msi>"};
}

}  // namespace sat
