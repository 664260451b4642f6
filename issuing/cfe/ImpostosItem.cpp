/*
 * Fills the ICMS, PIS and COFINS groups of one CF-e item from its stored sale row.
 * PreencheImpostos sets national origin and binds an Impostos helper to the row, the item and the
 * shared problem list. Under the normal regime the helper reads the stored CST, passing a code
 * without a CF-e group through the shop's translation, and then the PIS and COFINS codes; under
 * Simples Nacional it reads the CSOSN and fixes PIS and COFINS at code 49. A code that cannot be
 * carried appends a problem and leaves that group as it was, so every problem of the item is
 * collected in one pass.
 */
#include "issuing/cfe/ImpostosItem.h"
#include "issuing/cfe/CamposVenda.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "data/recordset/ClientDataSet.h"
#include "issuing/cfe/CodigosTributarios.h"
#include "issuing/cfe/TraducaoCST.h"
#include "platform/core/Text.h"
#include "sat/cfe/CFeCodes.h"
#include "sat/cfe/CFeValores.h"

namespace issuing {

namespace {

using rtl::Currency;

// vItem x p / 10000 in cents, halves up: the device's vICMS of rate p (hundredths of a percent).
std::int64_t CentavosDeICMS(std::int64_t centavosItem, std::int64_t p) {
    // Worked: an item of 1234 cents at p = 1800 (18.00%) gives 1234 x 1800 = 2221200, plus 5000 is
    // 2226200, divided by 10000 is 222 cents.
    return (centavosItem * p + 5000) / 10000;
}

// Holds references to the row, the CF-e item and the problem list, so it must not outlive them;
// each method either writes into det_ or appends a problem.
class Impostos {
  public:
    Impostos(const db::TClientDataSet& item, cfe::TDet& det, std::vector<cfe::TProblemaCFe>& problemas)
        : item_(item), det_(det), problemas_(problemas) {}

    void Problema(const std::string& campo, const std::string& mensagem) {
        // The problem names the item by det_.nItem and det_.Prod.cProd, so det.Prod must already
        // be filled when any method runs.
        problemas_.push_back({det_.nItem, det_.Prod.cProd, campo, mensagem});
    }

    // The situation k of the stored CST: its second and third characters, when both are digits.
    std::optional<int> Situacao() const {
        const std::string cst(platform::Trim(Texto(item_, "CST")));
        // The first character, the origin, is ignored: "060" gives 60, while "60" or "0A0" give no
        // situation.
        if (cst.size() != 3 || !platform::AllDigits(cst)) return std::nullopt;
        return (cst[1] - '0') * 10 + (cst[2] - '0');
    }

    // pICMS of a group that carries it: the item's rate, or the effective one when its base was
    // reduced, so that the device's vICMS is the stored VALOR_ICMS.
    void Aliquota(bool reduzida) {
        cfe::TICMS& icms = det_.Imposto.ICMS;
        // The stored VALOR_ICMS always goes out as vICMS. Only the rate is derived, from the item
        // value already in det_.Prod.
        icms.vICMS = Fixo(Real(item_, "VALOR_ICMS"));
        icms.pICMS = reduzida ? AliquotaEfetivaICMS(cfe::ValorItem(det_.Prod), icms.vICMS)
                              : Fixo(Real(item_, "ALIQ_ICMS"));
    }

    void IcmsNormal(const TTraducaoCST& traducao) {
        cfe::TICMS& icms = det_.Imposto.ICMS;
        const std::string armazenado(platform::Trim(Texto(item_, "CST")));
        const std::optional<int> k = Situacao();
        const std::optional<cfe::TCSTIcms> cst = k ? CSTIcms(*k) : std::nullopt;
        // An unreadable CST stops here: the ICMS group keeps its earlier values and no rate is
        // set.
        if (!cst) {
            Problema("imposto/ICMS/CST",
                     "CST do ICMS \"" + armazenado +
                         "\" não é um CST (origem e dois dígitos, como 000 ou 060): corrija "
                         "o CST do produto");
            return;
        }
        icms.CST = *cst;
        // For example, stored 10 with the shop's entry "10=90" goes out as CST 90. Without an
        // entry it becomes a problem. TTraducaoCST::Le accepts only targets 00, 20, 90, 40, 41 or
        // 60.
        if (!TemGrupoNoCFe(*cst)) {
            const std::optional<int> traduzido = traducao.Traduz(*k);
            if (!traduzido) {
                Problema(
                    "imposto/ICMS/CST",
                    "CST do ICMS " + cfe::ToCode(*cst) +
                        " sem grupo no CF-e (aceita 00, 20, 90, 40, 41 e 60): corrija o CST do produto ou "
                        "informe como a loja o declara em ArqVerifica.ini, [SAT] TRADUCAO_CST (por exemplo " +
                        cfe::ToCode(*cst) + "=90)");
                return;
            }
            icms.CST = *CSTIcms(*traduzido);
        }
        // Only 00, 20 and 90 carry pICMS and vICMS here. CST 20 always takes the effective rate,
        // since its base is reduced; 00 and 90 take it only when REDUCAO_BASE is positive.
        if (icms.CST == cfe::cst00 || icms.CST == cfe::cst20 || icms.CST == cfe::cst90)
            Aliquota(icms.CST == cfe::cst20 || Real(item_, "REDUCAO_BASE") > 0);
    }

    void IcmsSimples() {
        cfe::TICMS& icms = det_.Imposto.ICMS;
        // The stored CSOSN is tried first. Only when it maps to no CF-e CSOSN is the CST's
        // situation mapped instead.
        std::optional<cfe::TCSOSNIcms> csosn = CSOSNDoLeiaute(Texto(item_, "CSOSN"));
        if (!csosn) {
            if (const std::optional<int> k = Situacao()) csosn = CSOSNIcms(*k);
        }
        if (!csosn) {
            Problema("imposto/ICMS/CSOSN",
                     "CSOSN \"" + std::string(platform::Trim(Texto(item_, "CSOSN"))) + "\" e CST \"" +
                         std::string(platform::Trim(Texto(item_, "CST"))) +
                         "\" sem CSOSN do CF-e que os represente: informe no produto um "
                         "CSOSN do CF-e (102, 300, 400, 500 ou 900)");
            return;
        }
        icms.CSOSN = *csosn;
        // Only CSOSN 900 gets rate and value fields; the other CSOSNs carry none.
        if (icms.CSOSN == cfe::csosn900) Aliquota(Real(item_, "REDUCAO_BASE") > 0);
    }

    struct Contribuicao {
        std::optional<int> numero;
        Currency vBC, aliquota, valor, qBCProd, vAliqProd;
    };

    // The stored PIS or COFINS of the normal regime; empty numero when its CST cannot be read.
    Contribuicao Le(const char* nome, const char* cst, const char* base, const char* aliquota,
                    const char* valor) {
        Contribuicao c;
        const std::string armazenado = Texto(item_, cst);
        const std::string digitos = platform::DigitsOnly(armazenado);
        const std::string campo = std::string("imposto/") + nome + "/CST";
        // DigitsOnly drops every other character, so "CST 01" reads as 1 and a blank field is
        // reported as empty.
        if (digitos.empty()) {
            Problema(campo, std::string("CST do ") + nome + " vazio: informe o CST do " + nome +
                                " do produto (01 a 09, 49 ou 99)");
            return c;
        }
        c.numero = std::stoi(digitos);
        c.vBC = Fixo(Real(item_, base));
        // Stored as a percentage; the CF-e takes the fraction (vPIS = vBC x pPIS).
        c.aliquota = Fixo(Real(item_, aliquota) / 100.0);
        c.valor = Fixo(Real(item_, valor));
        const double quantidade = Real(item_, "QUANTIDADE");
        // CST 03 is charged per unit, so the per-unit value is the stored value over the quantity:
        // for example, 1.50 over 3 units gives vAliqProd 0.50. A quantity of zero leaves both
        // fields at zero rather than dividing.
        if (*c.numero == 3 && quantidade > 0) {
            c.qBCProd = Fixo(quantidade);
            c.vAliqProd = Fixo(Real(item_, valor) / quantidade);
        }
        return c;
    }

    void CstDesconhecido(const char* nome, int numero) {
        Problema(std::string("imposto/") + nome + "/CST",
                 std::string("CST do ") + nome + " " + std::to_string(numero) +
                     " não é um CST: informe o CST do " + nome + " do produto (01 a 09, 49 ou 99)");
    }

    void PisCofinsNormal() {
        const Contribuicao pis = Le("PIS", "CST_PIS", "BASE_PIS", "ALIQ_PIS", "VALOR_PIS");
        // A PIS problem does not skip COFINS: both are read, so the shop sees every wrong code at
        // once.
        if (pis.numero) {
            if (const auto cst = CstPis(*pis.numero)) {
                cfe::TPIS& p = det_.Imposto.PIS;
                p.CST = *cst;
                p.vBC = pis.vBC;
                p.pPIS = pis.aliquota;
                p.vPIS = pis.valor;
                p.qBCProd = pis.qBCProd;
                p.vAliqProd = pis.vAliqProd;
            } else {
                CstDesconhecido("PIS", *pis.numero);
            }
        }
        const Contribuicao cofins = Le("COFINS", "CST_COFINS", "BASE_COFINS", "ALIQ_COFINS", "VALOR_COFINS");
        if (cofins.numero) {
            if (const auto cst = CstCofins(*cofins.numero)) {
                cfe::TCOFINS& c = det_.Imposto.COFINS;
                c.CST = *cst;
                c.vBC = cofins.vBC;
                c.pCOFINS = cofins.aliquota;
                c.vCOFINS = cofins.valor;
                c.qBCProd = cofins.qBCProd;
                c.vAliqProd = cofins.vAliqProd;
            } else {
                CstDesconhecido("COFINS", *cofins.numero);
            }
        }
    }

  private:
    const db::TClientDataSet& item_;
    cfe::TDet& det_;
    std::vector<cfe::TProblemaCFe>& problemas_;
};

}  // namespace

// Works in cents. It first rounds target x 10000 / item to the nearest p, then searches p, p-1,
// p+1, p-2, p+2 for the first rate whose halves-up result hits the target exactly. Worked: an item
// of 1000 cents with vICMS 1.23 gives target 123 and p = (1230000 + 500) / 1000 = 1230.
// CentavosDeICMS(1000, 1230) = 123, so it returns 12.30.
Currency AliquotaEfetivaICMS(Currency vItem, Currency vICMS) {
    const std::int64_t item = vItem.Scaled() / 100;  // cents
    const std::int64_t alvo = vICMS.Scaled() / 100;
    // An item of zero or negative value, or a negative ICMS value, gives a zero rate.
    if (item <= 0 || alvo < 0) return Currency();
    // p in hundredths of a percent: vICMS (cents) = item x p / 10000.
    const std::int64_t proxima = (alvo * 10000 + item / 2) / item;
    // At each distance the lower rate is tried first, so it wins when both hit the target. If none
    // within two steps hits, the nearest p is returned.
    for (std::int64_t passo = 0; passo <= 2; ++passo) {
        for (std::int64_t p : {proxima - passo, proxima + passo}) {
            if (p >= 0 && CentavosDeICMS(item, p) == alvo) return Currency::FromScaled(p * 100);
        }
    }
    return Currency::FromScaled(proxima * 100);
}

void PreencheImpostos(const db::TClientDataSet& item, cfe::TRegTrib regime, const TTraducaoCST& traducao,
                      cfe::TDet& det, std::vector<cfe::TProblemaCFe>& problemas) {
    // The origin is always national here, whatever the first digit of the stored CST.
    det.Imposto.ICMS.orig = cfe::oeNacional;
    Impostos impostos(item, det, problemas);
    if (regime == cfe::RTRegimeNormal) {
        impostos.IcmsNormal(traducao);
        impostos.PisCofinsNormal();
        return;
    }
    impostos.IcmsSimples();
    // A Simples Nacional shop pays PIS and COFINS within the single tax: its coupon's groups are
    // PISSN and COFINSSN, whose one code is 49.
    det.Imposto.PIS = cfe::TPIS{};
    det.Imposto.PIS.CST = cfe::pis49;
    det.Imposto.COFINS = cfe::TCOFINS{};
    det.Imposto.COFINS.CST = cfe::cof49;
}

}  // namespace issuing
