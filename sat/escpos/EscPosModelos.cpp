/*
 * Maps a printer model to a newly made command table that the caller owns. Each named model gets
 * its own class.
 */
#include "sat/escpos/EscPosModelos.h"

#include "sat/escpos/EscPosBematech.h"
#include "sat/escpos/EscPosDaruma.h"
#include "sat/escpos/EscPosDiebold.h"
#include "sat/escpos/EscPosElgin.h"
#include "sat/escpos/EscPosTexto.h"

namespace sat {

std::unique_ptr<EscPosEpson> CriaComandosModelo(TFiscalPosPrinterModelo modelo) {
    switch (modelo) {
        case TFiscalPosPrinterModelo::ppTexto:
            return std::make_unique<EscPosTexto>();
        case TFiscalPosPrinterModelo::ppEscPosEpson:
            return std::make_unique<EscPosEpson>();
        case TFiscalPosPrinterModelo::ppEscBematech:
            return std::make_unique<EscPosBematech>();
        case TFiscalPosPrinterModelo::ppEscDaruma:
            return std::make_unique<EscPosDaruma>();
        case TFiscalPosPrinterModelo::ppEscElgin:
            return std::make_unique<EscPosElgin>();
        case TFiscalPosPrinterModelo::ppEscDiebold:
            return std::make_unique<EscPosDiebold>();
    }
    // Reached only for a value outside the named models, which then gets the plain-text table and
    // so sends no printer commands.
    return std::make_unique<EscPosTexto>();
}

}  // namespace sat
