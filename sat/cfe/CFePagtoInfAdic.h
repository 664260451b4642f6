#pragma once

#include <string>

#include "platform/core/Currency.h"
#include "sat/cfe/CFeCollection.h"
#include "sat/cfe/CFeEnums.h"

// Payments (pgto) and additional information (infAdic) of a CF-e.

namespace cfe {

struct TMP {
    TCodigoMP cMP = mpDinheiro;
    rtl::Currency vMP;
    int cAdmC = 0;
    bool operator==(const TMP&) const = default;
};

// The payments, in order, plus the change given.
struct TPagto : TCollectionOf<TMP> {
    rtl::Currency vTroco;
    void Clear() {
        TCollectionOf<TMP>::Clear();
        vTroco = {};
    }
    bool operator==(const TPagto&) const = default;
};

struct TObsFisco {
    std::string xCampo;
    std::string xTexto;
    bool operator==(const TObsFisco&) const = default;
};

struct TInfAdic {
    std::string infCpl;
    TCollectionOf<TObsFisco> obsFisco;
    bool operator==(const TInfAdic&) const = default;
};

}  // namespace cfe
