/*
 * Unlinks from the SAT component only when that component still has this mail object as its MAIL.
 */
#include "sat/device/FiscalSATMailClass.h"

#include "sat/device/FiscalSAT.h"

namespace sat {

TFiscalSATMailClass::~TFiscalSATMailClass() {
    TFiscalSAT* sat = fiscalSAT_;
    fiscalSAT_ = nullptr;
    if (sat != nullptr && sat->MAIL() == this) sat->SetMAIL(nullptr);
}

}  // namespace sat
