/*
 * Conversions used when a stored sale row is read into the CF-e: a named column as text or as a
 * number, and an amount scaled to four decimal places.
 */
#include "issuing/cfe/CamposVenda.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "data/recordset/ClientDataSet.h"

namespace issuing {

rtl::Currency Fixo(double valor) {
    // 1.23456 scales to 12345.6 and becomes 12346, that is 1.2346. The 9.2e18 bound keeps the
    // int64 cast within range, and NaN or infinity also throws.
    const double escalado = std::nearbyint(valor * 10000.0);
    if (!std::isfinite(escalado) || std::fabs(escalado) >= 9.2e18)
        throw std::out_of_range("valor fora do intervalo do CF-e: " + std::to_string(valor));
    return rtl::Currency::FromScaled(static_cast<std::int64_t>(escalado));
}

std::string Texto(const db::TClientDataSet& cds, const char* coluna) {
    return cds.FieldByName(coluna).AsString();
}

double Real(const db::TClientDataSet& cds, const char* coluna) {
    return cds.FieldByName(coluna).AsFloat();
}

}  // namespace issuing
