#include "tools/sat-emulator/SaleReader.h"

#include "tools/sat-emulator/Decimal.h"
#include "tools/sat-emulator/FiscalId.h"
#include "tools/sat-emulator/SaleRules.h"
#include "tools/sat-emulator/SchemaWalk.h"

#include <set>

namespace satemu {

namespace {

[[noreturn]] void Refuse(const std::string& rule) {
    throw ValidationError(rule);
}

xmlNode* RequiredGroup(const xmlNode* parent, const char* name, const std::string& path) {
    xmlNode* node = Child(parent, name);
    if (!node) Refuse("grupo obrigatorio " + path + " ausente");
    return node;
}

std::string RequiredText(const xmlNode* parent, const char* name, const std::string& path) {
    if (!Child(parent, name)) Refuse("campo obrigatorio " + path + " ausente");
    std::string text = ChildText(parent, name);
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        Refuse("campo obrigatorio " + path + " vazio");
    return text;
}

void ReadIde(Sale& sale) {
    sale.ide = RequiredGroup(sale.infCFe, "ide", "ide");
    if (Child(sale.ide, "CPF")) Refuse("ide/CNPJ: a software house deve ser identificada por CNPJ");
    sale.softwareHouseCnpj = RequiredText(sale.ide, "CNPJ", "ide/CNPJ");
    if (!IsValidCnpj(sale.softwareHouseCnpj))
        Refuse("ide/CNPJ (CNPJ da software house) " + sale.softwareHouseCnpj +
               " invalido: digitos verificadores nao conferem");
    // An absent or empty signAC is a link refusal, decided by the caller with the device state.
    sale.signAC = ChildText(sale.ide, "signAC");
    sale.numeroCaixa = RequiredText(sale.ide, "numeroCaixa", "ide/numeroCaixa");
    if (sale.numeroCaixa.size() != 3 || !IsDigits(sale.numeroCaixa))
        Refuse("ide/numeroCaixa deve ter 3 digitos (recebido \"" + sale.numeroCaixa + "\")");
}

void ReadEmit(Sale& sale) {
    sale.emit = RequiredGroup(sale.infCFe, "emit", "emit");
    sale.issuerCnpj = RequiredText(sale.emit, "CNPJ", "emit/CNPJ");
    if (!IsValidCnpj(sale.issuerCnpj))
        Refuse("emit/CNPJ (CNPJ do emitente) " + sale.issuerCnpj +
               " invalido: digitos verificadores nao conferem");
    const std::string ie = RequiredText(sale.emit, "IE", "emit/IE");
    if (!IsDigits(ie) || ie.size() < 2 || ie.size() > 14) Refuse("emit/IE deve ter de 2 a 14 digitos");
    if (const xmlNode* im = Child(sale.emit, "IM"); im && Text(im).size() > 15)
        Refuse("emit/IM com mais de 15 caracteres");
    if (const xmlNode* reg = Child(sale.emit, "cRegTribISSQN")) {
        const std::string v = Text(reg);
        if (v.size() != 1 || v[0] < '1' || v[0] > '6') Refuse("emit/cRegTribISSQN deve ser de 1 a 6");
    }
    const std::string rat = RequiredText(sale.emit, "indRatISSQN", "emit/indRatISSQN");
    if (rat != "S" && rat != "N") Refuse("emit/indRatISSQN deve ser S ou N");
}

void ReadDest(Sale& sale) {
    sale.dest = Child(sale.infCFe, "dest");
    if (!sale.dest) return;
    if (const xmlNode* cnpj = Child(sale.dest, "CNPJ")) {
        sale.buyerDocument = Text(cnpj);
        if (!IsValidCnpj(sale.buyerDocument))
            Refuse("dest/CNPJ " + sale.buyerDocument + " invalido: digitos verificadores nao conferem");
    } else if (const xmlNode* cpf = Child(sale.dest, "CPF")) {
        sale.buyerDocument = Text(cpf);
        if (!IsValidCpf(sale.buyerDocument))
            Refuse("dest/CPF " + sale.buyerDocument + " invalido: digitos verificadores nao conferem");
    }
}

// prod of one item: the values that the device completes.
void ReadProd(Sale& sale, SaleItem& item, const std::string& at) {
    item.prod = RequiredGroup(item.det, "prod", at + "/prod");
    const std::string p = at + "/prod/";
    RequiredText(item.prod, "cProd", p + "cProd");
    RequiredText(item.prod, "xProd", p + "xProd");
    const std::string cfop = RequiredText(item.prod, "CFOP", p + "CFOP");
    if (cfop.size() != 4 || !IsDigits(cfop)) Refuse(p + "CFOP deve ter 4 digitos");
    if (const xmlNode* ncm = Child(item.prod, "NCM");
        ncm && (!IsDigits(Text(ncm)) || (Text(ncm).size() != 8 && Text(ncm).size() != 2)))
        Refuse(p + "NCM deve ter 2 ou 8 digitos");
    RequiredText(item.prod, "uCom", p + "uCom");
    const std::int64_t qCom = RequiredDecimal(item.prod, "qCom", 4, p + "qCom");
    if (qCom <= 0) Refuse(p + "qCom deve ser maior que zero");
    const std::int64_t vUnCom = RequiredDecimal(item.prod, "vUnCom", 3, p + "vUnCom");
    const std::string regra = RequiredText(item.prod, "indRegra", p + "indRegra");
    if (regra != "A" && regra != "T") Refuse(p + "indRegra deve ser A ou T");
    item.vProd = Rescale(static_cast<__int128>(qCom) * vUnCom, 7, 2, regra == "T");
    item.vDesc = OptionalDecimal(item.prod, "vDesc", 2, p + "vDesc");
    item.vOutro = OptionalDecimal(item.prod, "vOutro", 2, p + "vOutro");
    if (item.vDesc > item.vProd + item.vOutro) Refuse(p + "vDesc maior que o valor do item");
    (void)sale;
}

void ReadItems(Sale& sale) {
    const auto dets = Children(sale.infCFe, "det");
    if (dets.empty()) Refuse("o CF-e deve ter ao menos um item (det)");
    if (dets.size() > 500) Refuse("o CF-e aceita no maximo 500 itens");
    int expected = 1;
    for (xmlNode* det : dets) {
        SaleItem item;
        item.det = det;
        const std::string n = Attribute(det, "nItem");
        if (n != std::to_string(expected))
            Refuse("det/nItem deve seguir a sequencia 1, 2, 3... (esperado " + std::to_string(expected) +
                   ", recebido \"" + n + "\")");
        item.nItem = expected++;
        const std::string at = "det[" + n + "]";
        ReadProd(sale, item, at);
        item.imposto = RequiredGroup(det, "imposto", at + "/imposto");
        const xmlNode* icms = Child(item.imposto, "ICMS");
        const xmlNode* issqn = Child(item.imposto, "ISSQN");
        if ((icms != nullptr) == (issqn != nullptr))
            Refuse(at + "/imposto deve ter o grupo ICMS ou o grupo ISSQN");
        item.issqn = issqn != nullptr;
        if (!Child(item.imposto, "PIS")) Refuse("grupo obrigatorio " + at + "/imposto/PIS ausente");
        if (!Child(item.imposto, "COFINS")) Refuse("grupo obrigatorio " + at + "/imposto/COFINS ausente");
        sale.items.push_back(item);
    }
}

// Spreads a subtotal discount or surcharge over the items in proportion to their values; the
// last item takes what rounding leaves so that the parts add up exactly.
void Apportion(std::vector<SaleItem>& items, std::int64_t amount, std::int64_t SaleItem::*field) {
    std::int64_t base = 0;
    for (const auto& i : items) base += i.vProd - i.vDesc + i.vOutro;
    std::int64_t left = amount;
    for (size_t k = 0; k < items.size(); ++k) {
        SaleItem& i = items[k];
        const __int128 share = static_cast<__int128>(amount) * (i.vProd - i.vDesc + i.vOutro);
        const std::int64_t part = k + 1 == items.size() || base <= 0
                                      ? left
                                      : static_cast<std::int64_t>((2 * share + base) / (2 * base));
        i.*field = part;
        left -= part;
    }
}

void ReadTotals(Sale& sale) {
    sale.total = RequiredGroup(sale.infCFe, "total", "total");
    if (const xmlNode* acr = Child(sale.total, "DescAcrEntr")) {
        sale.vDescSubtot = OptionalDecimal(acr, "vDescSubtot", 2, "total/DescAcrEntr/vDescSubtot");
        sale.vAcresSubtot = OptionalDecimal(acr, "vAcresSubtot", 2, "total/DescAcrEntr/vAcresSubtot");
        if (sale.vDescSubtot > 0 && sale.vAcresSubtot > 0)
            Refuse("total/DescAcrEntr: informe desconto ou acrescimo sobre o subtotal, nao ambos");
    }
    OptionalDecimal(sale.total, "vCFeLei12741", 2, "total/vCFeLei12741");
    std::int64_t gross = 0;
    for (const auto& i : sale.items) gross += i.vProd - i.vDesc + i.vOutro;
    if (sale.vDescSubtot >= gross && sale.vDescSubtot > 0)
        Refuse("total/DescAcrEntr/vDescSubtot deve ser menor que o total dos itens");
    Apportion(sale.items, sale.vDescSubtot, &SaleItem::vRatDesc);
    Apportion(sale.items, sale.vAcresSubtot, &SaleItem::vRatAcr);
    sale.vCFe = 0;
    for (auto& i : sale.items) {
        i.vItem = i.vProd - i.vDesc + i.vOutro - i.vRatDesc + i.vRatAcr;
        sale.vCFe += i.vItem;
    }
}

void ReadPayments(Sale& sale) {
    static const std::set<std::string> kCodes{"01", "02", "03", "04", "05", "10", "11", "12",
                                              "13", "15", "16", "17", "18", "19", "99"};
    sale.pgto = RequiredGroup(sale.infCFe, "pgto", "pgto");
    const auto mps = Children(sale.pgto, "MP");
    if (mps.empty()) Refuse("pgto deve ter ao menos um meio de pagamento (MP)");
    if (mps.size() > 10) Refuse("pgto aceita no maximo 10 meios de pagamento");
    for (size_t k = 0; k < mps.size(); ++k) {
        const std::string at = "pgto/MP[" + std::to_string(k + 1) + "]/";
        const std::string cMP = RequiredText(mps[k], "cMP", at + "cMP");
        if (!kCodes.count(cMP)) Refuse(at + "cMP \"" + cMP + "\" nao e um codigo de meio de pagamento");
        Payment p{mps[k], RequiredDecimal(mps[k], "vMP", 2, at + "vMP")};
        if (p.vMP <= 0) Refuse(at + "vMP deve ser maior que zero");
        sale.paid += p.vMP;
        sale.payments.push_back(p);
    }
    if (sale.paid < sale.vCFe)
        Refuse("soma dos meios de pagamento (vMP " + FormatDecimal(sale.paid, 2) +
               ") menor que o total do CF-e (vCFe " + FormatDecimal(sale.vCFe, 2) + ")");
}

}  // namespace

std::int64_t RequiredDecimal(const xmlNode* parent, const char* name, int scale, const std::string& path) {
    const xmlNode* node = Child(parent, name);
    if (!node) Refuse("campo obrigatorio " + path + " ausente");
    const auto v = ParseDecimal(Text(node), scale);
    if (!v)
        Refuse(path + " \"" + Text(node) + "\" nao e um numero com ate " + std::to_string(scale) +
               " casas decimais separadas por ponto");
    return *v;
}

std::int64_t OptionalDecimal(const xmlNode* parent, const char* name, int scale, const std::string& path) {
    return Child(parent, name) ? RequiredDecimal(parent, name, scale, path) : 0;
}

Sale ReadSale(const std::string& xml, const TaxpayerSettings& taxpayer) {
    Sale sale;
    std::string error;
    sale.doc = ParseXml(xml, &error);
    if (!sale.doc) Refuse("XML mal formado: " + error);
    const xmlNode* root = xmlDocGetRootElement(sale.doc.get());
    sale.infCFe = Child(root, "infCFe");
    sale.versaoDadosEnt = Attribute(sale.infCFe, "versaoDadosEnt");
    CheckDocument(root, "CFe", SaleSchema(), sale.versaoDadosEnt);
    CheckSaleRules(sale.infCFe, taxpayer);
    sale.regime = taxpayer.regime;
    ReadIde(sale);
    ReadEmit(sale);
    ReadDest(sale);
    sale.entrega = Child(sale.infCFe, "entrega");
    ReadItems(sale);
    ReadTotals(sale);
    ReadPayments(sale);
    sale.infAdic = Child(sale.infCFe, "infAdic");
    if (sale.infAdic && ChildText(sale.infAdic, "infCpl").size() > 5000)
        Refuse("infAdic/infCpl com mais de 5000 caracteres");
    return sale;
}

}  // namespace satemu
