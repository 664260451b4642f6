/*
 * Range limits for the QR code settings and the numeric code page of each page value.
 */
#include "sat/escpos/FiscalPosPrinterTypes.h"

#include <algorithm>

namespace sat {

// Example: LarguraModulo 20 becomes 16, Tipo 0 becomes 1 and ErrorLevel -1 becomes 0.
TFiscalPosConfigQRCode TFiscalPosConfigQRCode::Clamped(TFiscalPosConfigQRCode c) {
    c.Tipo = std::clamp(c.Tipo, 1, 2);
    c.LarguraModulo = std::clamp(c.LarguraModulo, 1, 16);
    c.ErrorLevel = std::clamp(c.ErrorLevel, 0, 3);
    return c;
}

int NumeroPaginaCodigo(TFiscalPosPaginaCodigo pagina) {
    switch (pagina) {
        case TFiscalPosPaginaCodigo::pcNone:
            return 0;
        case TFiscalPosPaginaCodigo::pc437:
            return 437;
        case TFiscalPosPaginaCodigo::pc850:
            return 850;
        case TFiscalPosPaginaCodigo::pc852:
            return 852;
        case TFiscalPosPaginaCodigo::pc860:
            return 860;
        case TFiscalPosPaginaCodigo::pcUTF8:
            return 65001;
        case TFiscalPosPaginaCodigo::pc1252:
            return 1252;
    }
    // Reached only for a value outside the enum.
    return 0;
}

}  // namespace sat
