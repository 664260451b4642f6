/*
 * Turns a checked Sale into the signed CF-e the device returns, filling what only the device
 * supplies: key, number, random code, stamp, environment, QR signature, issuer name and address,
 * tax values and totals. BuildCoupon writes ide and emit and copies dest, entrega and infAdic.
 * Between those steps it runs BuildItem for each item, and the items add into one Totals that
 * BuildTotal writes afterwards, so items must come first. Amounts are integers in cents and rates
 * are fixed-point integers, with Rescale bringing products back to two places. Rule breaks throw
 * ValidationError.
 */
#include "tools/sat-emulator/CouponBuilder.h"

#include "tools/sat-emulator/AccessKey.h"
#include "tools/sat-emulator/CodeLists.h"
#include "tools/sat-emulator/Decimal.h"
#include "tools/sat-emulator/FiscalId.h"
#include "tools/sat-emulator/TestCertificate.h"
#include "tools/sat-emulator/XmlSigner.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace satemu {

namespace {

// Sums over all items. ICMS items feed the ICMSTot fields, ISSQN items feed the iss* fields, and
// anyIssqn decides whether ISSQNtot is written.
struct Totals {
    std::int64_t vICMS = 0, vProd = 0, vDesc = 0, vOutro = 0, vPIS = 0, vCOFINS = 0, vPISST = 0,
                 vCOFINSST = 0;
    std::int64_t issBC = 0, vISS = 0, issPIS = 0, issCOFINS = 0, issPISST = 0, issCOFINSST = 0;
    bool anyIssqn = false;
};

[[noreturn]] void Refuse(const std::string& rule) {
    throw ValidationError(rule);
}

// Zero-pads to the given width: Digits(35, 2) is "35" and Digits(12, 6) is "000012".
std::string Digits(int value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    return buf;
}

// Formats an amount held in cents with two decimal places.
std::string Money(std::int64_t cents) {
    return FormatDecimal(cents, 2);
}

// The child must exist and its text must be one of the allowed values. The path in at names the
// field in the refusal, and the accepted text is returned.
std::string Code(const XmlNode* group, const char* name, const std::vector<std::string>& allowed,
                 const std::string& at) {
    const std::string value = ChildText(group, name);
    if (!Child(group, name)) Refuse("campo obrigatorio " + at + "/" + name + " ausente");
    if (std::find(allowed.begin(), allowed.end(), value) == allowed.end())
        Refuse(at + "/" + name + " \"" + value + "\" nao permitido neste grupo");
    return value;
}

// Origin codes 0 to 8 are accepted.
void AddOrig(XmlNode* out, const XmlNode* in, const std::string& at) {
    AddText(out, "Orig", Code(in, "Orig", {"0", "1", "2", "3", "4", "5", "6", "7", "8"}, at));
}

// ICMS of one item; returns vICMS.
std::int64_t BuildIcms(XmlNode* imposto, const XmlNode* icms, const SaleItem& item, const std::string& at) {
    // Only the first element inside ICMS is read, and its name picks the branch below.
    const XmlNode* in = ElementChildren(icms).front();
    const std::string name = in->name;
    const std::string here = at + "/ICMS/" + name;
    // The output group takes the input's name, so an ICMS00 input writes an ICMS00 group.
    XmlNode* out = AddGroup(AddGroup(imposto, "ICMS"), name.c_str());
    std::int64_t vICMS = 0;
    if (name == "ICMS00" || name == "ICMSSN900") {
        AddOrig(out, in, here);
        if (name == "ICMS00")
            AddText(out, "CST", Code(in, "CST", {"00", "20", "90"}, here));
        else
            AddText(out, "CSOSN", Code(in, "CSOSN", {"900"}, here));
        // pICMS has two places and is a percentage.
        const std::int64_t p = RequiredDecimal(in, "pICMS", 2, here + "/pICMS");
        // Example: vItem 100.00 (10000) × pICMS 18.00 (1800) = 18000000. Read at six places and
        // rescaled to two, this gives 1800, that is 18.00.
        vICMS = Rescale(static_cast<Wide>(item.vItem) * p, 6, 2);
        AddText(out, "pICMS", Money(p));
        AddText(out, "vICMS", Money(vICMS));
    } else if (name == "ICMS40") {
        AddOrig(out, in, here);
        AddText(out, "CST", Code(in, "CST", {"40", "41", "50", "60"}, here));
    } else if (name == "ICMSSN102") {
        AddOrig(out, in, here);
        AddText(out, "CSOSN", Code(in, "CSOSN", {"102", "300", "400", "500"}, here));
    } else {
        Refuse(here + ": grupo de ICMS desconhecido");
    }
    return vICMS;
}

// vBC x rate or quantity x value per unit, written into out; returns the tax.
std::int64_t RateOrQuantity(XmlNode* out, const XmlNode* in, const char* rateName, const std::string& at,
                            bool quantity) {
    // The quantity form multiplies two four-place values, so the product has eight places.
    if (quantity) {
        const std::int64_t q = RequiredDecimal(in, "qBCProd", 4, at + "/qBCProd");
        const std::int64_t v = RequiredDecimal(in, "vAliqProd", 4, at + "/vAliqProd");
        AddText(out, "qBCProd", FormatDecimal(q, 4));
        AddText(out, "vAliqProd", FormatDecimal(v, 4));
        // Example: qBCProd 2.0000 (20000) × vAliqProd 0.6500 (6500) = 130000000. At eight places
        // rescaled to two, this is 130, that is 1.30.
        return Rescale(static_cast<Wide>(q) * v, 8, 2);
    }
    const std::int64_t bc = RequiredDecimal(in, "vBC", 2, at + "/vBC");
    // Here the rate is a four-place fraction, not a percentage.
    const std::int64_t p = RequiredDecimal(in, rateName, 4, at + "/" + rateName);
    AddText(out, "vBC", Money(bc));
    AddText(out, rateName, FormatDecimal(p, 4));
    // Example: vBC 100.00 (10000) × rate 0.0165 (165) = 1650000. At six places rescaled to two,
    // this is 165, that is 1.65.
    return Rescale(static_cast<Wide>(bc) * p, 6, 2);
}

// PIS or COFINS (tax = "PIS" or "COFINS"); returns the tax value.
std::int64_t BuildContribution(XmlNode* imposto, const XmlNode* group, const std::string& tax,
                               const std::string& at) {
    const auto inner = ElementChildren(group);
    const std::string here = at + "/" + tax;
    // PIS and COFINS must hold exactly one inner group.
    if (inner.size() != 1) Refuse(here + " deve ter exatamente um grupo");
    const XmlNode* in = inner.front();
    const std::string name = in->name;
    // kind is what follows the tax prefix: PISAliq gives "Aliq" and COFINSNT gives "NT". A name
    // that does not start with the tax gives "" and is refused below.
    const std::string kind =
        name.substr(0, name.size() < tax.size() ? 0 : tax.size()) == tax ? name.substr(tax.size()) : "";
    const std::string sub = here + "/" + name;
    const std::string rate = "p" + tax;
    const std::string valueName = "v" + tax;
    XmlNode* out = AddGroup(AddGroup(imposto, tax.c_str()), name.c_str());
    std::int64_t value = 0;
    if (kind == "Aliq") {
        AddText(out, "CST", Code(in, "CST", {"01", "02", "05"}, sub));
        value = RateOrQuantity(out, in, rate.c_str(), sub, false);
        AddText(out, valueName.c_str(), Money(value));
    } else if (kind == "Qtde") {
        AddText(out, "CST", Code(in, "CST", {"03"}, sub));
        value = RateOrQuantity(out, in, rate.c_str(), sub, true);
        AddText(out, valueName.c_str(), Money(value));
    } else if (kind == "NT") {
        AddText(out, "CST", Code(in, "CST", {"04", "06", "07", "08", "09"}, sub));
    } else if (kind == "SN") {
        AddText(out, "CST", Code(in, "CST", codes::kPisSnCst, sub));
    } else if (kind == "Outr") {
        AddText(out, "CST", Code(in, "CST", codes::kPisOutrCst, sub));
        // Outr takes the quantity form when qBCProd is present and the vBC × rate form otherwise.
        value = RateOrQuantity(out, in, rate.c_str(), sub, Child(in, "qBCProd") != nullptr);
        AddText(out, valueName.c_str(), Money(value));
    } else {
        Refuse(sub + ": grupo de " + tax + " desconhecido");
    }
    return value;
}

std::int64_t BuildSubstitution(XmlNode* imposto, const XmlNode* group, const std::string& tax,
                               const std::string& at) {
    // PISST and COFINSST are optional; when absent, the tax is zero and nothing is written.
    if (!group) return 0;
    const std::string name = tax + "ST";
    const std::string here = at + "/" + name;
    XmlNode* out = AddGroup(imposto, name.c_str());
    const std::string rate = "p" + tax;
    // The same as Outr, the presence of qBCProd chooses between quantity and vBC × rate.
    const std::int64_t value =
        RateOrQuantity(out, group, rate.c_str(), here, Child(group, "qBCProd") != nullptr);
    AddText(out, ("v" + tax).c_str(), Money(value));
    return value;
}

void BuildIssqn(XmlNode* imposto, const XmlNode* in, const SaleItem& item, const std::string& at, Totals& t) {
    const std::string here = at + "/ISSQN";
    XmlNode* out = AddGroup(imposto, "ISSQN");
    const std::int64_t deduction = RequiredDecimal(in, "vDeducISSQN", 2, here + "/vDeducISSQN");
    const std::int64_t aliquot = RequiredDecimal(in, "vAliq", 2, here + "/vAliq");
    // The base is the item value minus the deduction: vItem 200.00 with a deduction of 0.00 gives
    // 200.00.
    const std::int64_t base = item.vItem - deduction;
    if (base < 0) Refuse(here + "/vDeducISSQN maior que o valor do item");
    // vAliq is a two-place percentage: 20000 × 500 (5.00) = 10000000, which at six places rescaled
    // to two is 1000, that is 10.00.
    const std::int64_t iss = Rescale(static_cast<Wide>(base) * aliquot, 6, 2);
    AddText(out, "vDeducISSQN", Money(deduction));
    AddText(out, "vBC", Money(base));
    AddText(out, "vAliq", Money(aliquot));
    AddText(out, "vISSQN", Money(iss));
    if (const XmlNode* mun = Child(in, "cMunFG")) {
        if (Text(mun).size() != 7 || !IsDigits(Text(mun))) Refuse(here + "/cMunFG deve ter 7 digitos");
        AddCopy(out, mun);
    }
    AddCopy(out, Child(in, "cListServ"));
    AddCopy(out, Child(in, "cServTribMun"));
    const std::string natOp = ChildText(in, "cNatOp");
    // cNatOp must be exactly two digits.
    if (natOp.size() != 2 || !IsDigits(natOp)) Refuse(here + "/cNatOp deve ter 2 digitos");
    AddText(out, "cNatOp", natOp);
    AddText(out, "indIncFisc", Code(in, "indIncFisc", {"1", "2"}, here));
    // An ISSQN item's base and tax go only to the ISS totals.
    t.issBC += base;
    t.vISS += iss;
}

void BuildProd(XmlNode* det, const SaleItem& item, const std::string& at) {
    // These are the only product fields the application may send. Values the device computes, such
    // as vProd or vItem, are refused when present.
    static const std::set<std::string> kAllowed{"cProd", "cEAN",   "xProd",      "NCM",    "CEST",
                                                "CFOP",  "uCom",   "qCom",       "vUnCom", "indRegra",
                                                "vDesc", "vOutro", "obsFiscoDet"};
    for (const XmlNode* c : ElementChildren(item.prod))
        if (!kAllowed.count(c->name))
            Refuse(at + "/prod/" + c->name + " nao e informado pelo aplicativo comercial");
    XmlNode* prod = AddGroup(det, "prod");
    // Copies follow the layout order, with the device-computed amounts written between them in
    // their places.
    for (const char* name : {"cProd", "cEAN", "xProd", "NCM", "CEST", "CFOP", "uCom", "qCom", "vUnCom"})
        AddCopy(prod, Child(item.prod, name));
    AddText(prod, "vProd", Money(item.vProd));
    AddCopy(prod, Child(item.prod, "indRegra"));
    if (Child(item.prod, "vDesc")) AddText(prod, "vDesc", Money(item.vDesc));
    if (Child(item.prod, "vOutro")) AddText(prod, "vOutro", Money(item.vOutro));
    AddText(prod, "vItem", Money(item.vItem));
    // Apportioned amounts are written only when positive.
    if (item.vRatDesc > 0) AddText(prod, "vRatDesc", Money(item.vRatDesc));
    if (item.vRatAcr > 0) AddText(prod, "vRatAcr", Money(item.vRatAcr));
    for (const XmlNode* obs : Children(item.prod, "obsFiscoDet")) AddCopy(prod, obs);
}

void BuildItem(XmlNode* infCFe, const SaleItem& item, Totals& t) {
    // The at path, for example "det[3]", prefixes every refusal message for this item.
    const std::string at = "det[" + std::to_string(item.nItem) + "]";
    XmlNode* det = AddGroup(infCFe, "det");
    SetAttribute(det, "nItem", std::to_string(item.nItem));
    BuildProd(det, item, at);
    XmlNode* imposto = AddGroup(det, "imposto");
    const XmlNode* in = item.imposto;
    if (Child(in, "vItem12741"))
        AddText(imposto, "vItem12741",
                Money(RequiredDecimal(in, "vItem12741", 2, at + "/imposto/vItem12741")));
    std::int64_t vICMS = 0;
    // item.issqn selects exactly one of the ISSQN and ICMS groups.
    if (item.issqn)
        BuildIssqn(imposto, Child(in, "ISSQN"), item, at + "/imposto", t);
    else
        vICMS = BuildIcms(imposto, Child(in, "ICMS"), item, at + "/imposto");
    // The call order is the order of the groups inside imposto: PIS, PISST, COFINS, COFINSST.
    const std::int64_t pis = BuildContribution(imposto, Child(in, "PIS"), "PIS", at + "/imposto");
    const std::int64_t pisSt = BuildSubstitution(imposto, Child(in, "PISST"), "PIS", at + "/imposto");
    const std::int64_t cofins = BuildContribution(imposto, Child(in, "COFINS"), "COFINS", at + "/imposto");
    const std::int64_t cofinsSt =
        BuildSubstitution(imposto, Child(in, "COFINSST"), "COFINS", at + "/imposto");
    AddCopy(det, Child(item.det, "infAdProd"));
    // An ISSQN item's PIS and COFINS go to ISSQNtot, and its vProd, vDesc and vOutro are left out
    // of ICMSTot.
    if (item.issqn) {
        t.anyIssqn = true;
        t.issPIS += pis;
        t.issCOFINS += cofins;
        t.issPISST += pisSt;
        t.issCOFINSST += cofinsSt;
    } else {
        t.vICMS += vICMS;
        t.vProd += item.vProd;
        t.vDesc += item.vDesc;
        t.vOutro += item.vOutro;
        t.vPIS += pis;
        t.vCOFINS += cofins;
        t.vPISST += pisSt;
        t.vCOFINSST += cofinsSt;
    }
}

void BuildTotal(XmlNode* infCFe, const Sale& sale, const Totals& t) {
    XmlNode* total = AddGroup(infCFe, "total");
    XmlNode* icms = AddGroup(total, "ICMSTot");
    // ICMSTot is always written, with zero amounts included.
    for (auto [name, value] : {std::pair{"vICMS", t.vICMS},
                               {"vProd", t.vProd},
                               {"vDesc", t.vDesc},
                               {"vPIS", t.vPIS},
                               {"vCOFINS", t.vCOFINS},
                               {"vPISST", t.vPISST},
                               {"vCOFINSST", t.vCOFINSST},
                               {"vOutro", t.vOutro}})
        AddText(icms, name, Money(value));
    // vCFe comes from the sale as it was computed there, not from these totals.
    AddText(total, "vCFe", Money(sale.vCFe));
    if (t.anyIssqn) {
        XmlNode* iss = AddGroup(total, "ISSQNtot");
        for (auto [name, value] : {std::pair{"vBC", t.issBC},
                                   {"vISS", t.vISS},
                                   {"vPIS", t.issPIS},
                                   {"vCOFINS", t.issCOFINS},
                                   {"vPISST", t.issPISST},
                                   {"vCOFINSST", t.issCOFINSST}})
            AddText(iss, name, Money(value));
    }
    // DescAcrEntr appears only when a subtotal discount or surcharge is positive, and then only
    // with the positive ones.
    if (sale.vDescSubtot > 0 || sale.vAcresSubtot > 0) {
        XmlNode* acr = AddGroup(total, "DescAcrEntr");
        if (sale.vDescSubtot > 0) AddText(acr, "vDescSubtot", Money(sale.vDescSubtot));
        if (sale.vAcresSubtot > 0) AddText(acr, "vAcresSubtot", Money(sale.vAcresSubtot));
    }
    if (Child(sale.total, "vCFeLei12741"))
        AddText(total, "vCFeLei12741",
                Money(OptionalDecimal(sale.total, "vCFeLei12741", 2, "total/vCFeLei12741")));
}

void BuildPayments(XmlNode* infCFe, const Sale& sale) {
    XmlNode* pgto = AddGroup(infCFe, "pgto");
    for (const Payment& p : sale.payments) {
        XmlNode* mp = AddGroup(pgto, "MP");
        AddCopy(mp, Child(p.mp, "cMP"));
        AddText(mp, "vMP", Money(p.vMP));
        if (const XmlNode* adm = Child(p.mp, "cAdmC")) {
            if (!IsDigits(Text(adm)) || Text(adm).size() != 3) Refuse("pgto/MP/cAdmC deve ter 3 digitos");
            AddCopy(mp, adm);
        }
    }
    // The change is the amount paid minus vCFe: 50.00 paid on 42.30 gives 7.70.
    AddText(pgto, "vTroco", Money(sale.paid - sale.vCFe));
}

}  // namespace

// The QR payload is the key, stamp, total and buyer document concatenated, then signed and
// Base64-encoded by the certificate.
std::string QrSignature(const TestCertificate& certificate, const std::string& key, const std::string& stamp,
                        const std::string& total, const std::string& buyerDocument) {
    return certificate.SignBase64(key + stamp + total + buyerDocument);
}

// xFant and xCpl are omitted when empty; the other address fields are always written.
void AddIssuerIdentity(XmlNode* emit, const std::string& cnpj, const IssuerIdentity& issuer) {
    AddText(emit, "CNPJ", cnpj);
    AddText(emit, "xNome", issuer.xNome);
    if (!issuer.xFant.empty()) AddText(emit, "xFant", issuer.xFant);
    XmlNode* address = AddGroup(emit, "enderEmit");
    AddText(address, "xLgr", issuer.xLgr);
    AddText(address, "nro", issuer.nro);
    if (!issuer.xCpl.empty()) AddText(address, "xCpl", issuer.xCpl);
    AddText(address, "xBairro", issuer.xBairro);
    AddText(address, "xMun", issuer.xMun);
    AddText(address, "CEP", issuer.CEP);
}

IssuedCoupon BuildCoupon(const Sale& sale, const DeviceFill& fill, const TestCertificate& certificate) {
    IssuedCoupon coupon;
    AccessKeyParts parts;
    parts.cUF = fill.cUF;
    // The stamp is YYYYMMDDhhmmss, so characters 0 to 3 give the year and 4 to 5 the month of the
    // key.
    parts.year = std::stoi(fill.stamp.substr(0, 4));
    parts.month = std::stoi(fill.stamp.substr(4, 2));
    parts.issuerCnpj = sale.issuerCnpj;
    parts.serial = fill.serialNumber;
    parts.couponNumber = fill.couponNumber;
    parts.randomCode = fill.randomCode;
    coupon.key = BuildAccessKey(parts);
    coupon.stamp = fill.stamp;
    coupon.total = Money(sale.vCFe);
    coupon.buyerDocument = sale.buyerDocument;
    coupon.qrSignature =
        QrSignature(certificate, coupon.key, coupon.stamp, coupon.total, coupon.buyerDocument);

    XmlDocPtr doc = NewDocument("CFe");
    XmlNode* root = Root(doc.get());
    XmlNode* infCFe = AddGroup(root, "infCFe");
    // The Id is "CFe" plus the 44-digit key, and the same id is handed to SignEnveloped.
    const std::string id = "CFe" + coupon.key;
    SetAttribute(infCFe, "Id", id);
    // versao repeats the version of the data the application sent.
    SetAttribute(infCFe, "versao", sale.versaoDadosEnt);
    SetAttribute(infCFe, "versaoDadosEnt", sale.versaoDadosEnt);
    SetAttribute(infCFe, "versaoSB", "010000");

    XmlNode* ide = AddGroup(infCFe, "ide");
    AddText(ide, "cUF", Digits(fill.cUF, 2));
    AddText(ide, "cNF", Digits(fill.randomCode, 6));
    AddText(ide, "mod", "59");
    AddText(ide, "nserieSAT", fill.serialNumber);
    AddText(ide, "nCFe", Digits(fill.couponNumber, 6));
    AddText(ide, "dEmi", fill.stamp.substr(0, 8));
    AddText(ide, "hEmi", fill.stamp.substr(8, 6));
    // cDV is the key's last character, its check digit.
    AddText(ide, "cDV", coupon.key.substr(43, 1));
    AddText(ide, "tpAmb", std::to_string(fill.tpAmb));
    AddText(ide, "CNPJ", sale.softwareHouseCnpj);
    AddText(ide, "signAC", sale.signAC);
    AddText(ide, "assinaturaQRCODE", coupon.qrSignature);
    AddText(ide, "numeroCaixa", sale.numeroCaixa);

    XmlNode* emit = AddGroup(infCFe, "emit");
    // The issuer's name and address come from the device fill, while IE, IM and the regime fields
    // come from the sale.
    AddIssuerIdentity(emit, sale.issuerCnpj, fill.issuer);
    AddCopy(emit, Child(sale.emit, "IE"));
    AddCopy(emit, Child(sale.emit, "IM"));
    AddText(emit, "cRegTrib", std::to_string(sale.regime));
    AddCopy(emit, Child(sale.emit, "cRegTribISSQN"));
    AddCopy(emit, Child(sale.emit, "indRatISSQN"));

    // When the sale has no buyer, an empty dest group is still written.
    if (sale.dest)
        AddCopy(infCFe, sale.dest);
    else
        AddGroup(infCFe, "dest");
    AddCopy(infCFe, sale.entrega);
    Totals totals;
    // Every item must be built before BuildTotal, which reads the sums the items leave in totals.
    for (const SaleItem& item : sale.items) BuildItem(infCFe, item, totals);
    BuildTotal(infCFe, sale, totals);
    BuildPayments(infCFe, sale);
    AddCopy(infCFe, sale.infAdic);

    // Signing is last, after every element is in place, so the signature covers the finished
    // infCFe.
    SignEnveloped(doc.get(), infCFe, id, certificate);
    coupon.xml = Serialize(doc.get());
    return coupon;
}

}  // namespace satemu
