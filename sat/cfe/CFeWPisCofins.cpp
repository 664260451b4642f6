// The PIS and COFINS part of TCFeW: the two contributions share one shape and
// differ only in their names.
#include <string>

#include "sat/cfe/CFeCodes.h"
#include "sat/cfe/CFeW.h"
#include "sat/cfe/GeradorXml.h"

namespace cfe {
namespace {

// Holds the tag names that differ between PIS and COFINS; the ST groups add "ST" to grupo.
struct TNomes {
    std::string_view grupo;     // PIS
    std::string_view aliquota;  // pPIS
    std::string_view valor;     // vPIS
};

// Holds the values of one contribution, copied from TPIS, TCOFINS or their ST types so that one
// function can write either; cst is empty for ST.
struct TValores {
    std::string cst;  // two-digit code
    rtl::Currency vBC, pAliq, vValor, qBCProd, vAliqProd;
};

// The group is chosen by CST: SN for non-normal emitters or CST 49; Aliq for 1, 2 and 5; Qtde for
// 3; NT for 4 and 6 to 9; Outr for 50 and above, written by value when qBCProd+vAliqProd is at
// most zero and by quantity otherwise. Any other code, for example 10, raises a warning and leaves
// the outer group empty.
void GerarContribuicao(TGeradorXml& g, const TNomes& n, const TValores& v, bool regimeNormal,
                       bool apenasApp) {
    const std::string grupo(n.grupo);
    auto porValor = [&] {
        g.Decimal("vBC", 2, true, v.vBC);
        g.Decimal(n.aliquota, 4, true, v.pAliq);
    };
    auto porQuantidade = [&] {
        g.Decimal("qBCProd", 4, true, v.qBCProd);
        g.Decimal("vAliqProd", 4, true, v.vAliqProd);
    };
    auto interno = [&](const std::string& sufixo, auto&& campos, bool comValor) {
        g.AbreGrupo(grupo + sufixo);
        g.Texto("CST", 2, true, v.cst);
        campos();
        if (comValor && !apenasApp) g.Decimal(n.valor, 2, true, v.vValor);
        g.FechaGrupo(grupo + sufixo);
    };
    auto nada = [] {};

    // cst must be numeric, since std::stoi throws std::invalid_argument otherwise; "01" reads as
    // 1.
    const int cst = std::stoi(v.cst);
    g.AbreGrupo(grupo);
    // The regime is tested first, so every CST goes to SN for emitters outside the normal regime.
    if (!regimeNormal || cst == 49) {
        interno("SN", nada, false);
    } else if (cst == 1 || cst == 2 || cst == 5) {
        interno("Aliq", porValor, true);
    } else if (cst == 3) {
        interno("Qtde", porQuantidade, true);
    } else if (cst == 4 || (cst >= 6 && cst <= 9)) {
        interno("NT", nada, false);
    } else if (cst >= 50) {
        if (v.vAliqProd + v.qBCProd <= rtl::Currency())
            interno("Outr", porValor, true);
        else
            interno("Outr", porQuantidade, true);
    } else {
        g.Alerta(grupo + ": CST " + v.cst + " sem grupo no CF-e");
    }
    g.FechaGrupo(grupo);
}

// Writes the ST group only when one of its five values is above zero, with every field optional;
// only the caller decides whether the value itself is mandatory.
void GerarSubstituicao(TGeradorXml& g, const TNomes& n, const TValores& v, bool valorObrigatorio,
                       bool apenasApp) {
    const rtl::Currency zero;
    if (!(v.vBC > zero || v.pAliq > zero || v.qBCProd > zero || v.vAliqProd > zero || v.vValor > zero))
        return;
    const std::string grupo = std::string(n.grupo) + "ST";
    g.AbreGrupo(grupo);
    // With qBCProd 0 and vAliqProd 0, the group is written by value (vBC and rate); with qBCProd
    // 10, it is written by quantity.
    if (v.vAliqProd + v.qBCProd <= zero) {
        g.Decimal("vBC", 2, false, v.vBC);
        g.Decimal(n.aliquota, 4, false, v.pAliq);
    } else {
        g.Decimal("qBCProd", 4, false, v.qBCProd);
        g.Decimal("vAliqProd", 4, false, v.vAliqProd);
    }
    if (!apenasApp) g.Decimal(n.valor, 2, valorObrigatorio, v.vValor);
    g.FechaGrupo(grupo);
}

constexpr TNomes kPIS{"PIS", "pPIS", "vPIS"};
constexpr TNomes kCOFINS{"COFINS", "pCOFINS", "vCOFINS"};

}  // namespace

void TCFeW::GerarPIS(TGeradorXml& g, const TPIS& pis) {
    const bool normal = cfe_.Emit.cRegTrib == RTRegimeNormal;
    GerarContribuicao(g, kPIS, {ToCode(pis.CST), pis.vBC, pis.pPIS, pis.vPIS, pis.qBCProd, pis.vAliqProd},
                      normal, apenasApp_);
}

void TCFeW::GerarCOFINS(TGeradorXml& g, const TCOFINS& cofins) {
    const bool normal = cfe_.Emit.cRegTrib == RTRegimeNormal;
    GerarContribuicao(
        g, kCOFINS,
        {ToCode(cofins.CST), cofins.vBC, cofins.pCOFINS, cofins.vCOFINS, cofins.qBCProd, cofins.vAliqProd},
        normal, apenasApp_);
}

// PISST writes its value as mandatory, COFINSST as optional.
void TCFeW::GerarPISST(TGeradorXml& g, const TPISST& st) {
    // An empty CST is fine here because GerarSubstituicao never parses or writes it.
    GerarSubstituicao(g, kPIS, {"", st.vBC, st.pPIS, st.vPIS, st.qBCProd, st.vAliqProd}, true, apenasApp_);
}

void TCFeW::GerarCOFINSST(TGeradorXml& g, const TCOFINSST& st) {
    GerarSubstituicao(g, kCOFINS, {"", st.vBC, st.pCOFINS, st.vCOFINS, st.qBCProd, st.vAliqProd}, false,
                      apenasApp_);
}

}  // namespace cfe
