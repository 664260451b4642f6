/*
 * Checks for an owner without keeping it, and maps the UTF-8 flag onto PaginaDeCodigo, sparing any
 * single-byte page when cleared.
 */
#include "sat/device/FiscalSATConfig.h"

#include "sat/device/FiscalSATErro.h"

namespace sat {

TFiscalSATConfig::TFiscalSATConfig(TFiscalSAT* owner) {
    if (owner == nullptr) throw EFiscalSATErro("Dono de TFiscalSATConfig deve ser TFiscalSAT");
}

void TFiscalSATConfig::SetEhUTF8(bool valor) {
    if (valor) {
        PaginaDeCodigo = 65001;
    } else if (PaginaDeCodigo == 65001) {
        PaginaDeCodigo = 0;
    }
}

}  // namespace sat
