#pragma once

#include <string>

#include "platform/core/Currency.h"
#include "sat/cfe/CFeCollection.h"
#include "sat/cfe/CFeEnums.h"
#include "sat/cfe/CFeImposto.h"

// One line of the sale (det) with its product and tax groups.

namespace cfe {

struct TObsFiscoDet {
    std::string xCampoDet;
    std::string xTextoDet;
    bool operator==(const TObsFiscoDet&) const = default;
};

struct TProd {
    std::string cProd;
    std::string cEAN;
    std::string xProd;
    std::string NCM;
    std::string CEST;
    std::string CFOP;
    std::string uCom;
    rtl::Currency qCom;
    double vUnCom = 0;  // the one real-valued amount: kept unrounded
    rtl::Currency vProd;
    TIndRegra indRegra = irArredondamento;  // the writer sets it from EhCombustivel
    rtl::Currency vDesc;
    rtl::Currency vOutro;
    rtl::Currency vItem;
    rtl::Currency vRatDesc;
    rtl::Currency vRatAcr;
    bool EhCombustivel = false;  // fuel: unit price with three decimals, truncation rule
    TCollectionOf<TObsFiscoDet> obsFiscoDet;
    bool operator==(const TProd&) const = default;
};

struct TDet {
    int nItem = 0;
    TProd Prod;
    TImposto Imposto;
    std::string infAdProd;
    bool operator==(const TDet&) const = default;
};

}  // namespace cfe
