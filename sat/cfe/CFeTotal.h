/*
 * Value structs for the coupon totals: the grand total and its tax estimate, the ICMS and ISSQN
 * sums, and the subtotal discount and surcharge. All amounts are rtl::Currency, and each struct
 * compares member by member.
 */
#pragma once

#include "platform/core/Currency.h"

// The totals of a CF-e (total with ICMSTot, ISSQNtot and DescAcrEntr).

namespace cfe {

struct TICMSTot {
    rtl::Currency vICMS;
    rtl::Currency vProd;
    rtl::Currency vDesc;
    rtl::Currency vPIS;
    rtl::Currency vCOFINS;
    rtl::Currency vPISST;
    rtl::Currency vCOFINSST;
    rtl::Currency vOutro;
    bool operator==(const TICMSTot&) const = default;
};

struct TISSQNtot {
    rtl::Currency vBC;
    rtl::Currency vISS;
    rtl::Currency vPIS;
    rtl::Currency vCOFINS;
    rtl::Currency vPISST;
    rtl::Currency vCOFINSST;
    bool operator==(const TISSQNtot&) const = default;
};

// ValorTotal subtracts vDescSubtot and adds vAcresSubtot after summing the items, each taken as
// written with two places.
struct TDescAcrEntr {
    rtl::Currency vDescSubtot;
    rtl::Currency vAcresSubtot;
    bool operator==(const TDescAcrEntr&) const = default;
};

struct TTotal {
    rtl::Currency vCFe;
    rtl::Currency vCFeLei12741;
    TICMSTot ICMSTot;
    TISSQNtot ISSQNtot;
    TDescAcrEntr DescAcrEntr;
    bool operator==(const TTotal&) const = default;
};

}  // namespace cfe
