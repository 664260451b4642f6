/*
 * Value structs for the tax groups of one item: ICMS, PIS and COFINS with their substitution
 * groups, and ISSQN, all gathered in TImposto. Amounts and rates are rtl::Currency and start at
 * that type's default value. Codes start at a named enum value. Each struct compares member by
 * member, so the whole tax block of two items can be compared in one step. Only TPIS and TCOFINS
 * carry a CST code; their ST counterparts hold values alone.
 */
#pragma once

#include <string>

#include "platform/core/Currency.h"
#include "sat/cfe/CFeEnums.h"

// The tax groups of one CF-e item (det/imposto).

namespace cfe {

using rtl::Currency;

struct TICMS {
    TOrigemMercadoria orig = oeNacional;
    TCSTIcms CST = cst00;           // regime normal
    TCSOSNIcms CSOSN = csosnVazio;  // Simples Nacional
    Currency pICMS;
    Currency vICMS;
    bool operator==(const TICMS&) const = default;
};

struct TPIS {
    TCstPis CST = pis01;
    Currency vBC;
    Currency pPIS;
    Currency vPIS;
    Currency qBCProd;
    Currency vAliqProd;
    bool operator==(const TPIS&) const = default;
};

struct TPISST {
    Currency vBC;
    Currency pPIS;
    Currency qBCProd;
    Currency vAliqProd;
    Currency vPIS;
    bool operator==(const TPISST&) const = default;
};

struct TCOFINS {
    TCstCofins CST = cof01;
    Currency vBC;
    Currency pCOFINS;
    Currency vCOFINS;
    Currency qBCProd;
    Currency vAliqProd;
    bool operator==(const TCOFINS&) const = default;
};

struct TCOFINSST {
    Currency vBC;
    Currency pCOFINS;
    Currency qBCProd;
    Currency vAliqProd;
    Currency vCOFINS;
    bool operator==(const TCOFINSST&) const = default;
};

struct TISSQN {
    Currency vDeducISSQN;
    Currency vBC;
    Currency vAliq;
    Currency vISSQN;
    // The reader fills cMunFG and cNatOp with LerInteiro, so both stay 0 when their tag is
    // missing.
    int cMunFG = 0;
    std::string cListServ;
    std::string cServTribMun;
    int cNatOp = 0;  // > 0 makes the item a service (ISSQN instead of ICMS)
    TIndIncFisc indIncFisc = iiNao;
    bool operator==(const TISSQN&) const = default;
};

struct TImposto {
    Currency vItem12741;  // estimated tax burden of the item
    TICMS ICMS;
    TPIS PIS;
    TPISST PISST;
    TCOFINS COFINS;
    TCOFINSST COFINSST;
    TISSQN ISSQN;
    bool operator==(const TImposto&) const = default;
};

}  // namespace cfe
