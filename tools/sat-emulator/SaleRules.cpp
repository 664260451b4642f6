/*
 * Cross-field checks of the sale, run on the parsed infCFe once the layout is checked.
 * CheckSaleRules takes the buyer, then the issuer, then each det in document order, and the first
 * broken rule throws ValidationError with a path such as "det[3]/imposto/PIS/PISOutr". The
 * activated taxpayer's regime, IE and IM are compared with the XML; the tree is only read.
 */
#include "tools/sat-emulator/SaleRules.h"

#include "tools/sat-emulator/ValidationError.h"

namespace satemu {

namespace {

[[noreturn]] void Refuse(const std::string& rule) {
    throw ValidationError(rule);
}

std::string InnerName(const XmlNode* group) {
    const auto inner = ElementChildren(group);
    // The first element child's name tells which inner group was chosen; a group with no children
    // gives "".
    return inner.empty() ? std::string() : inner.front()->name;
}

void OneBuyerDocument(const XmlNode* infCFe) {
    const XmlNode* dest = Child(infCFe, "dest");
    if (Child(dest, "CNPJ") && Child(dest, "CPF"))
        Refuse("dest: informe o CNPJ ou o CPF do consumidor, nao ambos");
}

void IssuerAsActivated(const XmlNode* infCFe, const TaxpayerSettings& t) {
    const XmlNode* emit = Child(infCFe, "emit");
    const std::string ie = ChildText(emit, "IE");
    // An empty IE in the settings turns this check off; otherwise emit/IE must equal it.
    if (!t.ie.empty() && ie != t.ie)
        Refuse("emit/IE " + ie + " difere da inscricao estadual do contribuinte ativado no SAT (" + t.ie +
               ")");
    // IM is compared only when both the settings and the sale give one; whether IM must be present
    // for services is decided in CheckSaleRules.
    if (!t.im.empty() && Child(emit, "IM") && ChildText(emit, "IM") != t.im)
        Refuse("emit/IM " + ChildText(emit, "IM") +
               " difere da inscricao municipal do contribuinte ativado no SAT (" + t.im + ")");
}

// ICMS or ISSQN, and the ICMS group of the device's regime.
void TaxGroups(const XmlNode* imposto, const std::string& at, int regime) {
    const XmlNode* icms = Child(imposto, "ICMS");
    const XmlNode* issqn = Child(imposto, "ISSQN");
    if (icms && issqn) Refuse(at + ": informe o grupo ICMS ou o grupo ISSQN, nao ambos");
    if (!icms && !issqn)
        Refuse(at + ": o item deve ter o grupo ICMS (mercadoria) ou o grupo ISSQN (servico)");
    if (!icms) return;
    const std::string inner = InnerName(icms);
    // Group names starting with ICMSSN are Simples Nacional groups. Regime 1 needs one of them,
    // and any other regime needs the others.
    const bool simples = inner.rfind("ICMSSN", 0) == 0;
    if (simples && regime != 1)
        Refuse(at + "/ICMS/" + inner +
               " e grupo do Simples Nacional, mas o contribuinte ativado no SAT e do regime normal (cRegTrib "
               "3): "
               "use ICMS00 ou ICMS40");
    if (!simples && regime == 1)
        Refuse(at + "/ICMS/" + inner +
               " e grupo do regime normal, mas o contribuinte ativado no SAT e do Simples Nacional (cRegTrib "
               "1): "
               "use ICMSSN102 ou ICMSSN900");
}

// PISOutr, PISST, COFINSOutr and COFINSST take one whole pair: base and rate, or quantity and value.
void OnePair(const XmlNode* group, const std::string& at, const std::string& tax) {
    if (!group) return;
    const bool base = Child(group, "vBC"), rate = Child(group, ("p" + tax).c_str());
    const bool quantity = Child(group, "qBCProd"), perUnit = Child(group, "vAliqProd");
    // Exactly one complete pair passes. vBC with pPIS passes, while vBC alone, or vBC and pPIS
    // together with qBCProd, fails. The layout marks these elements optional, so completeness is
    // enforced here.
    const bool byValue = base && rate && !quantity && !perUnit;
    const bool byQuantity = quantity && perUnit && !base && !rate;
    if (!byValue && !byQuantity)
        Refuse(at + ": informe vBC e p" + tax + ", ou qBCProd e vAliqProd (um par completo, nao os dois)");
}

void Contributions(const XmlNode* imposto, const std::string& at) {
    // For both PIS and COFINS, the inner Outr group is checked only when it is the one chosen, and
    // the ST group whenever it is present.
    for (const std::string tax : {"PIS", "COFINS"}) {
        const XmlNode* outer = Child(imposto, tax.c_str());
        const std::string inner = InnerName(outer);
        if (inner == tax + "Outr") OnePair(Child(outer, inner.c_str()), at + "/" + tax + "/" + inner, tax);
        OnePair(Child(imposto, (tax + "ST").c_str()), at + "/" + tax + "ST", tax);
    }
}

void ItemCodes(const XmlNode* prod, const std::string& at, bool service) {
    const std::string cfop = ChildText(prod, "CFOP");
    // An empty CFOP is left to the layout; a CFOP such as 1102 is refused.
    if (!cfop.empty() && (cfop[0] < '5' || cfop[0] > '7'))
        Refuse(at + "/CFOP " + cfop + " nao e um CFOP de saida: a venda usa codigos iniciados por 5, 6 ou 7");
    // Only the 2-digit length is tested; a goods item with 8 digits or no NCM passes.
    if (!service && ChildText(prod, "NCM").size() == 2)
        Refuse(at + "/NCM " + ChildText(prod, "NCM") +
               ": 2 digitos so para servicos (item com ISSQN); mercadorias usam os 8 digitos da NCM");
}

}  // namespace

void CheckSaleRules(const XmlNode* infCFe, const TaxpayerSettings& taxpayer) {
    OneBuyerDocument(infCFe);
    IssuerAsActivated(infCFe, taxpayer);
    bool anyService = false;
    int position = 0;
    for (const XmlNode* det : Children(infCFe, "det")) {
        // Paths count det elements by position, not by their nItem attribute.
        const std::string at = "det[" + std::to_string(++position) + "]";
        const XmlNode* imposto = Child(det, "imposto");
        TaxGroups(imposto, at + "/imposto", taxpayer.regime);
        Contributions(imposto, at + "/imposto");
        const bool service = Child(imposto, "ISSQN") != nullptr;
        anyService |= service;
        ItemCodes(Child(det, "prod"), at + "/prod", service);
    }
    // IM becomes required as soon as a single item has ISSQN.
    if (anyService && !Child(Child(infCFe, "emit"), "IM"))
        Refuse(
            "emit/IM obrigatorio: ha item com ISSQN (servico) e o emitente deve informar a inscricao "
            "municipal");
    const XmlNode* descAcr = Child(Child(infCFe, "total"), "DescAcrEntr");
    // Both elements present is refused even when one of them is zero.
    if (Child(descAcr, "vDescSubtot") && Child(descAcr, "vAcresSubtot"))
        Refuse(
            "total/DescAcrEntr: informe desconto (vDescSubtot) ou acrescimo (vAcresSubtot) sobre o subtotal, "
            "nao ambos");
}

}  // namespace satemu
