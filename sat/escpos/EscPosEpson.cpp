/*
 * Builds the Epson ESC/POS byte strings that the other model tables start from and partly
 * override. The constructor fills cmd_, which subclass constructors then edit. Inicializacao calls
 * the virtual spacing and code-page builders, so a subclass's overrides shape its start-up bytes.
 * InterpretaStatus reads the replies to PedidosStatus's three requests in their listed order.
 */
#include "sat/escpos/EscPosEpson.h"

#include <algorithm>

#include "sat/escpos/EscPosBytes.h"

namespace sat {

using namespace escpos_bytes;

EscPosEpson::EscPosEpson() {
    cmd_.Zera = B({ESC, '@'});
    cmd_.FonteNormal = B({ESC, '!', 0});
    cmd_.FonteA = B({ESC, 'M', 0});
    cmd_.FonteB = B({ESC, 'M', 1});
    // GS ! 16 sets the width factor to 2 and leaves the height normal.
    cmd_.ExpandidoLigado = B({GS, '!', 16});
    cmd_.ExpandidoDesligado = B({GS, '!', 0});
    cmd_.NegritoLigado = B({ESC, 'E', 1});
    cmd_.NegritoDesligado = B({ESC, 'E', 0});
    cmd_.SublinhadoLigado = B({ESC, '-', 1});
    cmd_.SublinhadoDesligado = B({ESC, '-', 0});
    // Condensed here is font B, the same bytes as FonteB.
    cmd_.CondensadoLigado = B({ESC, 'M', 1});
    cmd_.CondensadoDesligado = B({ESC, 'M', 0});
    cmd_.InvertidoLigado = B({GS, 'B', 1});
    cmd_.InvertidoDesligado = B({GS, 'B', 0});
    cmd_.AlinhadoEsquerda = B({ESC, 'a', 0});
    cmd_.AlinhadoCentro = B({ESC, 'a', 1});
    cmd_.AlinhadoDireita = B({ESC, 'a', 2});
    cmd_.CorteTotal = B({GS, 'V', 0});
    cmd_.CorteParcial = B({GS, 'V', 1});
    cmd_.Beep = B({ESC, '(', 'A', 4, 0, '0', '7', 3, '\n'});
}

std::string EscPosEpson::Inicializacao(std::uint8_t espaco, TFiscalPosPaginaCodigo pagina) const {
    return EspacoEntreLinhas(espaco) + PaginaDeCodigo(pagina);
}

std::string EscPosEpson::EspacoEntreLinhas(std::uint8_t espaco) const {
    // A value of 0 restores the printer's default spacing, so zero-dot spacing cannot be
    // requested.
    return espaco == 0 ? B({ESC, '2'}) : B({ESC, '3', espaco});
}

std::string EscPosEpson::PaginaDeCodigo(TFiscalPosPaginaCodigo pagina) const {
    switch (pagina) {
        case TFiscalPosPaginaCodigo::pc437:
            return B({ESC, 't', 0});
        case TFiscalPosPaginaCodigo::pc850:
            return B({ESC, 't', 2});
        case TFiscalPosPaginaCodigo::pc852:
            return B({ESC, 't', 18});
        case TFiscalPosPaginaCodigo::pc860:
            return B({ESC, 't', 3});
        case TFiscalPosPaginaCodigo::pc1252:
            return B({ESC, 't', 16});
        // No select command is sent, leaving the page set on the printer.
        case TFiscalPosPaginaCodigo::pcNone:
        case TFiscalPosPaginaCodigo::pcUTF8:
            break;
    }
    return {};
}

std::string EscPosEpson::AbreGaveta(int gaveta, const TFiscalPosConfigGaveta& cfg) const {
    // Drawer 2 pulses pin 5 (m = 1); any other number pulses pin 2.
    return B({ESC, 'p', gaveta == 2 ? 1 : 0, cfg.TempoON, cfg.TempoOFF});
}

std::string EscPosEpson::Logo(const TFiscalPosConfigLogo& cfg) const {
    if (cfg.IgnorarLogo) return {};
    // A nonzero second key code selects the GS ( L stored-graphic form with both scale factors;
    // otherwise the FS p numbered image is printed.
    if (cfg.KeyCode2 != 0)
        return B({GS, '(', 'L', 6, 0, '0', 'E', cfg.KeyCode1, cfg.KeyCode2, cfg.FatorX, cfg.FatorY});
    // FS p takes the NV image number; KeyCode1 holds it as an ASCII digit.
    int n = (cfg.KeyCode1 >= '0' && cfg.KeyCode1 <= '9') ? cfg.KeyCode1 - '0' : cfg.KeyCode1;
    int m = (cfg.FatorX > 1 ? 1 : 0) + (cfg.FatorY > 1 ? 2 : 0);
    return B({FS, 'p', n, m});
}

std::string EscPosEpson::QRCode(std::string_view dados, const TFiscalPosConfigQRCode& c) const {
    const TFiscalPosConfigQRCode cfg = TFiscalPosConfigQRCode::Clamped(c);
    // The +3 counts the three bytes '1', 'P' and '0' ahead of the data, so 100 data bytes give pL
    // = 103 and pH = 0.
    const std::size_t len = dados.size() + 3;
    // Model, module size and level are set first and the data is stored next; nothing prints until
    // the final 'Q' command. Tipo and ErrorLevel go as ASCII digits, so level 1 is sent as '1'.
    std::string s = B({GS, '(', 'k', 4, 0, '1', 'A', '0' + cfg.Tipo, 0});
    s += B({GS, '(', 'k', 3, 0, '1', 'C', cfg.LarguraModulo});
    s += B({GS, '(', 'k', 3, 0, '1', 'E', '0' + cfg.ErrorLevel});
    s += B({GS, '(', 'k', static_cast<int>(len & 0xFF), static_cast<int>((len >> 8) & 0xFF), '1', 'P', '0'});
    s.append(dados);
    s += B({GS, '(', 'k', 3, 0, '1', 'Q', '0'});
    return s;
}

std::optional<std::string> EscPosEpson::CodigoBarras(TipoCodigoBarras tipo, std::string_view preparado,
                                                     const TFiscalPosConfigBarras& cfg) const {
    int m = 0;
    std::string dados(preparado);
    switch (tipo) {
        case TipoCodigoBarras::UPCA:
            m = 65;
            break;
        case TipoCodigoBarras::UPCE:
            m = 66;
            break;
        case TipoCodigoBarras::EAN13:
            m = 67;
            break;
        case TipoCodigoBarras::EAN8:
            m = 68;
            break;
        case TipoCodigoBarras::Code39:
            m = 69;
            break;
        case TipoCodigoBarras::Inter:
            m = 70;
            break;
        case TipoCodigoBarras::Codabar:
            m = 71;
            break;
        case TipoCodigoBarras::Code93:
            m = 72;
            break;
        case TipoCodigoBarras::Code128:
        case TipoCodigoBarras::Code128A:
        case TipoCodigoBarras::Code128B:
        case TipoCodigoBarras::Code128C:
            m = 73;
            // All Code 128 kinds share m = 73, but their data is rebuilt by DadosCode128 for the
            // chosen kind; other types send the prepared text as is.
            dados = DadosCode128(tipo, preparado);
            break;
        case TipoCodigoBarras::Std:
        case TipoCodigoBarras::Code11:
        case TipoCodigoBarras::MSI:
            return std::nullopt;
    }
    // The length goes in a single byte, so data past 255 bytes is cut.
    dados.resize(std::min<std::size_t>(dados.size(), 255));
    // A width of 0 means 2 and a height of 0 means 50; other values are clamped, so width 9
    // becomes 4.
    const int largura = cfg.LarguraLinha == 0 ? 2 : std::clamp(cfg.LarguraLinha, 1, 4);
    const int altura = cfg.Altura == 0 ? 50 : std::clamp(cfg.Altura, 1, 255);
    // GS H 2 prints the readable text below the bars, and 0 prints none.
    std::string s = B({GS, 'w', largura, GS, 'h', altura, GS, 'H', cfg.MostrarCodigo ? 2 : 0});
    s += B({GS, 'k', m, static_cast<int>(dados.size())});
    s += dados;
    return s;
}

std::vector<std::string> EscPosEpson::TagsNaoSuportadas() const {
    return {"<i>", "</i>", "<std>", "<code11>", "<msi>"};
}

std::vector<std::string> EscPosEpson::PedidosStatus() const {
    // DLE EOT n: 1 printer, 2 off-line cause, 4 paper roll sensor.
    return {B({DLE, EOT, 1}), B({DLE, EOT, 2}), B({DLE, EOT, 4})};
}

TFiscalPosPrinterStatus EscPosEpson::InterpretaStatus(const std::vector<int>& r,
                                                      const TFiscalPosConfigGaveta& gaveta) const {
    TFiscalPosPrinterStatus st;
    // With fewer than three replies, or a negative first one, only SemResposta is set and every
    // other flag stays at its default.
    if (r.size() < 3 || r[0] < 0) {
        st.SemResposta = true;
        return st;
    }
    // Bit 2 of the printer-status reply is the drawer sensor; SinalInvertido flips it for drawers
    // whose switch reads the other way.
    const bool pino3 = (r[0] & 0x04) != 0;
    st.GavetaAberta = gaveta.SinalInvertido ? !pino3 : pino3;
    st.OffLine = (r[0] & 0x08) != 0;
    // Each later reply is read only when non-negative, so a missing one leaves its flags false.
    if (r[1] >= 0) {
        st.TampaAberta = (r[1] & 0x04) != 0;
        st.SemPapel = (r[1] & 0x20) != 0;
        st.Erro = (r[1] & 0x40) != 0;
    }
    if (r[2] >= 0) {
        // Bits 2-3 of the roll-sensor reply flag paper near its end. Bits 5-6 flag paper out, and
        // that is OR'd with the off-line cause's paper bit.
        st.PoucoPapel = (r[2] & 0x0C) != 0;
        st.SemPapel = st.SemPapel || (r[2] & 0x60) != 0;
    }
    return st;
}

}  // namespace sat
