#pragma once
// The value types of the POS printer driver: printer models, code pages, the bar-code, QR code,
// logo and drawer settings, and the printer status. Plain values, copied freely.

#include <cstdint>

namespace sat {

enum class TFiscalPosPrinterModelo {
    ppTexto,
    ppEscPosEpson,
    ppEscBematech,
    ppEscDaruma,
    ppEscElgin,
    ppEscDiebold
};

enum class TFiscalPosPaginaCodigo { pcNone, pc437, pc850, pc852, pc860, pcUTF8, pc1252 };

struct TFiscalPosConfigBarras {
    bool MostrarCodigo = false;
    int LarguraLinha = 0;  // 0 = printer's usual width
    int Altura = 0;        // 0 = printer's usual height
    int Margem = 0;
};

// Out-of-range values are clamped when set through TFiscalPosPrinter or a configuration tag.
struct TFiscalPosConfigQRCode {
    int Tipo = 2;           // 1 or 2 (QR model)
    int LarguraModulo = 4;  // 1 to 16
    int ErrorLevel = 0;     // 0 (L) to 3 (H)

    static TFiscalPosConfigQRCode Clamped(TFiscalPosConfigQRCode c);
};

struct TFiscalPosConfigLogo {
    std::uint8_t KeyCode1 = 32;
    std::uint8_t KeyCode2 = 32;
    std::uint8_t FatorX = 1;
    std::uint8_t FatorY = 1;
    bool IgnorarLogo = false;
};

struct TFiscalPosConfigGaveta {
    std::uint8_t TempoON = 50;
    std::uint8_t TempoOFF = 200;
    bool SinalInvertido = false;
};

// What the printer reported. `SemResposta` alone means the printer did not answer in time.
struct TFiscalPosPrinterStatus {
    bool SemResposta = false;
    bool OffLine = false;
    bool Erro = false;
    bool TampaAberta = false;
    bool PoucoPapel = false;
    bool SemPapel = false;
    bool GavetaAberta = false;
    bool Imprimindo = false;

    bool Ok() const { return !SemResposta && !OffLine && !Erro && !TampaAberta && !SemPapel; }
};

// Code-page number of a page (437, 850, 852, 860, 65001, 1252; 0 for pcNone).
int NumeroPaginaCodigo(TFiscalPosPaginaCodigo pagina);

}  // namespace sat
