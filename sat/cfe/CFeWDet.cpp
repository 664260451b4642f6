// The item part of TCFeW: det, prod, imposto and the ICMS and ISSQN groups.
#include "platform/core/Text.h"
#include "sat/cfe/CFeCodes.h"
#include "sat/cfe/CFeW.h"
#include "sat/cfe/CFeWAuxiliar.h"
#include "sat/cfe/GeradorXml.h"

namespace cfe {

void TCFeW::GerarDet(TGeradorXml& g, TDet& det) {
    // nItem is written exactly as stored; the writer does not renumber items.
    g.AbreGrupo("det nItem=\"" + std::to_string(det.nItem) + "\"");
    GerarProd(g, det.Prod);
    GerarImposto(g, det);
    // infAdProd comes after imposto, as the last field of det.
    g.Texto("infAdProd", 500, false, det.infAdProd);
    g.FechaGrupo("det");
}

// Before writing, indRegra in the document is overwritten from EhCombustivel, so any earlier value
// is lost and the written indRegra always matches the vUnCom precision chosen below.
void TCFeW::GerarProd(TGeradorXml& g, TProd& prod) {
    // The rounding rule always follows the kind of item.
    prod.indRegra = prod.EhCombustivel ? irTruncamento : irArredondamento;

    g.AbreGrupo("prod");
    g.Texto("cProd", 60, true, prod.cProd);
    g.Texto("cEAN", 14, false, prod.cEAN);
    g.Texto("xProd", 120, true, prod.xProd);
    g.Texto("NCM", 8, false, prod.NCM);
    // CEST is written only when versaoDadosEnt is at least 0.08; with 0.07 it is left out.
    if (VersaoAoMenos(cfe_.infCFe.versaoDadosEnt, 8)) g.Texto("CEST", 7, false, prod.CEST);
    // Only the digits of CFOP are written, so "5.102" becomes "5102".
    g.Digitos("CFOP", 4, true, platform::DigitsOnly(prod.CFOP));
    g.Texto("uCom", 6, true, prod.uCom);
    g.Decimal("qCom", 4, true, prod.qCom);
    // vUnCom gets 3 decimals for fuel and 2 otherwise, the same precision CFeValores uses.
    g.Decimal("vUnCom", prod.EhCombustivel ? 3 : 2, true, prod.vUnCom);
    // vProd, vItem, vRatDesc and vRatAcr are the values the device computes, so they appear in the
    // full form only.
    if (!apenasApp_) g.Decimal("vProd", 2, true, prod.vProd);
    g.Texto("indRegra", 1, true, ToCode(prod.indRegra));
    g.Decimal("vDesc", 2, false, prod.vDesc);
    g.Decimal("vOutro", 2, false, prod.vOutro);
    if (!apenasApp_) {
        g.Decimal("vItem", 2, true, prod.vItem);
        g.Decimal("vRatDesc", 2, false, prod.vRatDesc);
        g.Decimal("vRatAcr", 2, false, prod.vRatAcr);
    }
    for (const TObsFiscoDet& obs : prod.obsFiscoDet) {
        // xCampoDet goes into the opening tag text as stored, without trimming, unlike xCampo in
        // obsFisco.
        g.AbreGrupo("obsFiscoDet xCampoDet=\"" + obs.xCampoDet + "\"");
        g.Texto("xTextoDet", 60, true, obs.xTextoDet);
        g.FechaGrupo("obsFiscoDet");
    }
    g.FechaGrupo("prod");
}

void TCFeW::GerarImposto(TGeradorXml& g, const TDet& det) {
    const TImposto& imposto = det.Imposto;
    g.AbreGrupo("imposto");
    g.Decimal("vItem12741", 2, false, imposto.vItem12741);
    // Exactly one of ISSQN and ICMS is chosen per item, ISSQN when cNatOp is above zero. The four
    // PIS and COFINS groups are always called, though the two ST groups may write nothing.
    if (imposto.ISSQN.cNatOp > 0)
        GerarISSQN(g, imposto.ISSQN);
    else
        GerarICMS(g, imposto.ICMS);
    GerarPIS(g, imposto.PIS);
    GerarPISST(g, imposto.PISST);
    GerarCOFINS(g, imposto.COFINS);
    GerarCOFINSST(g, imposto.COFINSST);
    g.FechaGrupo("imposto");
}

void TCFeW::GerarICMS(TGeradorXml& g, const TICMS& icms) {
    // Orig is followed by the CST or CSOSN tag, each a mandatory text of at most 3 characters.
    auto origemECodigo = [&](std::string_view tagCodigo, const std::string& codigo) {
        g.Texto("Orig", 1, true, ToCode(icms.orig));
        g.Texto(tagCodigo, 3, true, codigo);
    };
    // pICMS is written in both forms; vICMS is written in the full form only.
    auto aliquota = [&] {
        g.Decimal("pICMS", 2, true, icms.pICMS);
        if (!apenasApp_) g.Decimal("vICMS", 2, true, icms.vICMS);
    };

    g.AbreGrupo("ICMS");
    // Emitters under the normal regime are written by CST, all others by CSOSN. An unknown code
    // raises a warning and leaves the ICMS group empty.
    if (cfe_.Emit.cRegTrib == RTRegimeNormal) {
        switch (icms.CST) {
            // CST 00, 20 and 90 share the ICMS00 group and carry the rate; 40, 41, 50 and 60 share
            // ICMS40 and carry no rate.
            case cst00:
            case cst20:
            case cst90:
                g.AbreGrupo("ICMS00");
                origemECodigo("CST", ToCode(icms.CST));
                aliquota();
                g.FechaGrupo("ICMS00");
                break;
            case cst40:
            case cst41:
            case cst50:
            case cst60:
                g.AbreGrupo("ICMS40");
                origemECodigo("CST", ToCode(icms.CST));
                g.FechaGrupo("ICMS40");
                break;
            default:
                g.Alerta("ICMS: CST " + ToCode(icms.CST) + " sem grupo no CF-e");
        }
    } else {
        switch (icms.CSOSN) {
            // CSOSN 102, 300, 400 and 500 share ICMSSN102 without a rate; only 900 adds the rate.
            case csosn102:
            case csosn300:
            case csosn400:
            case csosn500:
                g.AbreGrupo("ICMSSN102");
                origemECodigo("CSOSN", ToCode(icms.CSOSN));
                g.FechaGrupo("ICMSSN102");
                break;
            case csosn900:
                g.AbreGrupo("ICMSSN900");
                origemECodigo("CSOSN", ToCode(icms.CSOSN));
                aliquota();
                g.FechaGrupo("ICMSSN900");
                break;
            default:
                g.Alerta("ICMS: CSOSN " + ToCode(icms.CSOSN) + " sem grupo no CF-e");
        }
    }
    g.FechaGrupo("ICMS");
}

void TCFeW::GerarISSQN(TGeradorXml& g, const TISSQN& issqn) {
    const rtl::Currency zero;
    // When none of the four values is above zero, nothing is written, and because GerarImposto
    // chose ISSQN, the item then has no ICMS group either.
    if (!(issqn.vDeducISSQN > zero || issqn.vBC > zero || issqn.vAliq > zero || issqn.vISSQN > zero)) return;
    g.AbreGrupo("ISSQN");
    g.Decimal("vDeducISSQN", 2, true, issqn.vDeducISSQN);
    if (!apenasApp_) g.Decimal("vBC", 2, true, issqn.vBC);
    g.Decimal("vAliq", 2, true, issqn.vAliq);
    if (!apenasApp_) g.Decimal("vISSQN", 2, true, issqn.vISSQN);
    g.Inteiro("cMunFG", 7, false, issqn.cMunFG);
    g.Texto("cListServ", 5, false, issqn.cListServ);
    g.Texto("cServTribMun", 20, false, issqn.cServTribMun);
    g.Inteiro("cNatOp", 2, true, issqn.cNatOp);
    g.Texto("indIncFisc", 1, true, ToCode(issqn.indIncFisc));
    g.FechaGrupo("ISSQN");
}

}  // namespace cfe
