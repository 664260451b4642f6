// The sale document (CFe) as the application sends it, layouts 0.07 and 0.08.
#include "tools/sat-emulator/CodeLists.h"
#include "tools/sat-emulator/DocumentSchema.h"
#include "tools/sat-emulator/FieldChecks.h"

namespace satemu {

namespace {

// The accepted UF values of the delivery address.
const std::vector<std::string> kUF{"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                                   "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                                   "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

// Zero-padded codes from "from" to "to": Range(1, 8, 2) gives "01" to "08", and Range(1, 34, 3)
// gives "001" to "034".
std::vector<std::string> Range(int from, int to, int width) {
    std::vector<std::string> out;
    for (int v = from; v <= to; ++v) {
        std::string s = std::to_string(v);
        out.push_back(std::string(width - static_cast<int>(s.size()), '0') + s);
    }
    return out;
}

// signAC may be empty but may not exceed 344 characters. The third list sets deviceOnly, as
// IcmsGroup shows for vICMS, and holds nCFe, cDV and the other ide values not taken from the sale.
const Schema& Ide() {
    // An empty signAC passes here: it is a link failure (06004), decided with the device state.
    static const Schema s{
        {Num("CNPJ", 1, {14}).Checked(CheckCnpj), Txt("signAC", 1, 0, 344), Num("numeroCaixa", 1, {3})},
        {},
        {"cUF", "cNF", "mod", "nserieSAT", "nCFe", "dEmi", "hEmi", "cDV", "tpAmb", "assinaturaQRCODE"}};
    return s;
}

// IE takes 2 to 12 digits, and the optional IM takes 1 to 15. cRegTrib sits in the deviceOnly
// list, and SaleRules reads the regime from the settings.
const Schema& Emit() {
    static const Schema s{{Num("CNPJ", 1, {14}).Checked(CheckCnpj), NumLen("IE", 1, 2, 12),
                           NumLen("IM", 0, 1, 15), Num("cRegTribISSQN", 0, {1}).In({"1", "2", "3", "4", "5"}),
                           Txt("indRatISSQN", 1, 1, 1).In({"S", "N"})},
                          {},
                          {"xNome", "xFant", "enderEmit", "cRegTrib"}};
    return s;
}

// CNPJ and CPF are both optional here. SaleRules refuses both being present, and neither being
// present leaves the buyer document empty.
const Schema& Dest() {
    static const Schema s{{Num("CNPJ", 0, {14}).Checked(CheckCnpj), Num("CPF", 0, {11}).Checked(CheckCpf),
                           Txt("xNome", 0, 2, 60)}};
    return s;
}

const Schema& Entrega() {
    static const Schema s{{Txt("xLgr", 1, 2, 60), Txt("nro", 1, 1, 60), Txt("xCpl", 0, 1, 60),
                           Txt("xBairro", 1, 1, 60), Txt("xMun", 1, 2, 60), Txt("UF", 1, 2, 2).In(kUF)}};
    return s;
}

const Schema& ObsFiscoDet() {
    static const Schema s{{Txt("xTextoDet", 1, 1, 60)}, {Txt("xCampoDet", 1, 1, 20)}};
    return s;
}

// qCom takes 4 decimal places and vUnCom 2 or 3. NCM takes 2 or 8 digits, and SaleRules allows 2
// only on ISSQN items. CEST counts from layout 0.08, and the deviceOnly names are the values that
// SaleReader derives.
const Schema& Prod() {
    static const Schema s{
        {Txt("cProd", 1, 1, 60), Num("cEAN", 0, {8, 12, 13, 14}).Checked(CheckGtin), Txt("xProd", 1, 1, 120),
         Num("NCM", 0, {2, 8}), Num("CEST", 0, {7}).Since("0.08"), Num("CFOP", 1, {4}), Txt("uCom", 1, 1, 6),
         Dec("qCom", 1, {4}), Dec("vUnCom", 1, {2, 3}), Txt("indRegra", 1, 1, 1).In({"A", "T"}),
         Dec("vDesc", 0, {2}), Dec("vOutro", 0, {2}), Grp("obsFiscoDet", 0, 10, ObsFiscoDet())},
        {},
        {"vProd", "vItem", "vRatDesc", "vRatAcr"}};
    return s;
}

// A CST code has 2 digits and a CSOSN code has 3. With rate set, the group also requires pICMS and
// lists vICMS as deviceOnly, which applies to ICMS00 and ICMSSN900 but not to ICMS40 and
// ICMSSN102.
Schema IcmsGroup(const std::string& codeName, const std::vector<std::string>& list, bool rate) {
    Schema s{{Num("Orig", 1, {1}).In(codes::kOrig), Num(codeName, 1, {codeName == "CST" ? 2 : 3}).In(list)}};
    if (rate) {
        s.children.push_back(Dec("pICMS", 1, {2}));
        s.deviceOnly = {"vICMS"};
    }
    return s;
}

const Schema& Icms() {
    static const Schema icms00 = IcmsGroup("CST", codes::kIcms00Cst, true);
    static const Schema icms40 = IcmsGroup("CST", codes::kIcms40Cst, false);
    static const Schema sn102 = IcmsGroup("CSOSN", codes::kIcmsSn102Csosn, false);
    static const Schema sn900 = IcmsGroup("CSOSN", codes::kIcmsSn900Csosn, true);
    static const Schema s{{Grp("ICMS00", 0, 1, icms00), Grp("ICMS40", 0, 1, icms40),
                           Grp("ICMSSN102", 0, 1, sn102), Grp("ICMSSN900", 0, 1, sn900)},
                          {},
                          {},
                          true};
    return s;
}

// One inner group of PIS or COFINS; tax is "PIS" or "COFINS".
Schema Contribution(const std::string& tax, const std::vector<std::string>* cst, bool byValue,
                    bool byQuantity, bool optionalPairs) {
    // With optionalPairs, both pairs are optional in the layout so that the Outr and ST groups can
    // carry either one, and SaleRules' OnePair then demands exactly one complete pair. vPIS or
    // vCOFINS joins deviceOnly whenever a pair is possible.
    Schema s;
    if (cst) s.children.push_back(Num("CST", 1, {2}).In(*cst));
    if (byValue) {
        s.children.push_back(Dec("vBC", optionalPairs ? 0 : 1, {2}));
        s.children.push_back(Dec("p" + tax, optionalPairs ? 0 : 1, {4}));
    }
    if (byQuantity) {
        s.children.push_back(Dec("qBCProd", optionalPairs ? 0 : 1, {4}));
        s.children.push_back(Dec("vAliqProd", optionalPairs ? 0 : 1, {4}));
    }
    if (byValue || byQuantity) s.deviceOnly = {"v" + tax};
    return s;
}

struct ContributionSchemas {
    // One schema per inner group of a contribution. MakeContribution leaves outer empty, and Pis
    // and Cofins fill it with the five inner groups.
    Schema aliq, qtde, nt, sn, outr, st, outer;
};

ContributionSchemas MakeContribution(const std::string& tax) {
    ContributionSchemas c{Contribution(tax, &codes::kPisAliqCst, true, false, false),
                          Contribution(tax, &codes::kPisQtdeCst, false, true, false),
                          Contribution(tax, &codes::kPisNtCst, false, false, false),
                          Contribution(tax, &codes::kPisSnCst, false, false, false),
                          Contribution(tax, &codes::kPisOutrCst, true, true, true),
                          Contribution(tax, nullptr, true, true, true),
                          {}};
    return c;
}

const ContributionSchemas& Pis() {
    // Built once on the first call; Imposto takes both outer and st from here.
    static const ContributionSchemas c = [] {
        ContributionSchemas m = MakeContribution("PIS");
        m.outer = Schema{{Grp("PISAliq", 0, 1, m.aliq), Grp("PISQtde", 0, 1, m.qtde),
                          Grp("PISNT", 0, 1, m.nt), Grp("PISSN", 0, 1, m.sn), Grp("PISOutr", 0, 1, m.outr)},
                         {},
                         {},
                         true};
        return m;
    }();
    return c;
}

const ContributionSchemas& Cofins() {
    static const ContributionSchemas c = [] {
        ContributionSchemas m = MakeContribution("COFINS");
        m.outer = Schema{
            {Grp("COFINSAliq", 0, 1, m.aliq), Grp("COFINSQtde", 0, 1, m.qtde), Grp("COFINSNT", 0, 1, m.nt),
             Grp("COFINSSN", 0, 1, m.sn), Grp("COFINSOutr", 0, 1, m.outr)},
            {},
            {},
            true};
        return m;
    }();
    return c;
}

const Schema& Issqn() {
    // cListServ is exactly 5 characters in the form CheckServiceListItem accepts, cNatOp runs from
    // "01" to "08", and vBC and vISSQN are deviceOnly.
    static const Schema s{
        {Dec("vDeducISSQN", 1, {2}), Dec("vAliq", 1, {2}), Num("cMunFG", 0, {7}),
         Txt("cListServ", 0, 5, 5).Checked(CheckServiceListItem), Txt("cServTribMun", 0, 20, 20),
         Num("cNatOp", 1, {2}).In(Range(1, 8, 2)), Num("indIncFisc", 1, {1}).In({"1", "2"})},
        {},
        {"vBC", "vISSQN"}};
    return s;
}

// ICMS and ISSQN are both optional in the layout, and SaleRules requires exactly one of them. The
// last list is the second element order that is accepted.
const Schema& Imposto() {
    // ISSQN stands in ICMS's place; the order that puts it last is also taken (sources disagree).
    static const Schema s{{Dec("vItem12741", 0, {2}), Grp("ICMS", 0, 1, Icms()), Grp("ISSQN", 0, 1, Issqn()),
                           Grp("PIS", 1, 1, Pis().outer), Grp("PISST", 0, 1, Pis().st),
                           Grp("COFINS", 1, 1, Cofins().outer), Grp("COFINSST", 0, 1, Cofins().st)},
                          {},
                          {},
                          false,
                          false,
                          {{"vItem12741", "ICMS", "PIS", "PISST", "COFINS", "COFINSST", "ISSQN"}}};
    return s;
}

// nItem is an attribute of 1 to 3 digits, and SaleReader checks that the values run 1, 2, 3 in
// order.
const Schema& Det() {
    static const Schema s{
        {Grp("prod", 1, 1, Prod()), Grp("imposto", 1, 1, Imposto()), Txt("infAdProd", 0, 1, 500)},
        {NumLen("nItem", 1, 1, 3)}};
    return s;
}

// vDescSubtot and vAcresSubtot are each optional; SaleRules refuses both being present, and
// SaleReader refuses both being above zero.
const Schema& Total() {
    static const Schema descAcr{{Dec("vDescSubtot", 0, {2}), Dec("vAcresSubtot", 0, {2})}};
    // The order with vCFeLei12741 first is also taken (sources disagree).
    static const Schema s{{Grp("DescAcrEntr", 0, 1, descAcr), Dec("vCFeLei12741", 0, {2})},
                          {},
                          {"ICMSTot", "vCFe", "ISSQNtot"},
                          false,
                          false,
                          {{"vCFeLei12741", "DescAcrEntr"}}};
    return s;
}

// From 1 to 10 MP groups are allowed. cAdmC accepts "001" to "034" and "999", and vTroco is
// deviceOnly.
const Schema& Pgto() {
    static const Schema mp{
        {Num("cMP", 1, {2}).In(codes::kCMP), Dec("vMP", 1, {2}), Num("cAdmC", 0, {3}).In([] {
             auto list = Range(1, 34, 3);
             list.push_back("999");
             return list;
         }())}};
    static const Schema s{{Grp("MP", 1, 10, mp)}, {}, {"vTroco"}};
    return s;
}

const Schema& InfAdic() {
    static const Schema s{{Txt("infCpl", 0, 1, 5000)}, {}, {"obsFisco"}};
    return s;
}

// versaoDadosEnt must be one of the listed four-character values. A sale has from 1 to 500 det
// groups.
const Schema& InfCFe() {
    static const Schema s{
        {Grp("ide", 1, 1, Ide()), Grp("emit", 1, 1, Emit()), Grp("dest", 1, 1, Dest()),
         Grp("entrega", 0, 1, Entrega()), Grp("det", 1, 500, Det()), Grp("total", 1, 1, Total()),
         Grp("pgto", 1, 1, Pgto()), Grp("infAdic", 0, 1, InfAdic())},
        {Txt("versaoDadosEnt", 1, 4, 4).In({"0.06", "0.07", "0.08"})},
        {"versao", "versaoSB", "Id", "obsFisco"},
        false,
        true};
    return s;
}

}  // namespace

// The root of the sale layout: exactly one infCFe, with Signature in deviceOnly.
const Schema& SaleSchema() {
    static const Schema s{{Grp("infCFe", 1, 1, InfCFe())}, {}, {"Signature"}, false, true};
    return s;
}

}  // namespace satemu
