/*
 * Turns the sale XML into a Sale. ReadSale parses the XML and runs the layout check and the
 * document rules. Only then does it read the header, items, totals and payments, in that order,
 * each step using values the one before it set. ReadTotals needs each item's vProd, vDesc and
 * vOutro, and ReadPayments compares the paid sum with the vCFe that ReadTotals summed. Each
 * failure throws ValidationError through Refuse, with a path such as "det[2]/prod/qCom".
 */
#include "tools/sat-emulator/SaleReader.h"

#include "tools/sat-emulator/Decimal.h"
#include "tools/sat-emulator/FiscalId.h"
#include "tools/sat-emulator/SaleRules.h"
#include "tools/sat-emulator/SchemaWalk.h"

namespace satemu {

namespace {

[[noreturn]] void Refuse(const std::string& rule) {
    throw ValidationError(rule);
}

// The groups and values the device copies; the layout and the document rules checked them.
void ReadHeader(Sale& sale) {
    sale.ide = Child(sale.infCFe, "ide");
    sale.softwareHouseCnpj = ChildText(sale.ide, "CNPJ");
    sale.signAC = ChildText(sale.ide, "signAC");
    sale.numeroCaixa = ChildText(sale.ide, "numeroCaixa");
    sale.emit = Child(sale.infCFe, "emit");
    sale.issuerCnpj = ChildText(sale.emit, "CNPJ");
    sale.dest = Child(sale.infCFe, "dest");
    // The buyer document is the CNPJ text when a dest/CNPJ element exists, else the CPF text,
    // which is empty when neither is given.
    sale.buyerDocument =
        Child(sale.dest, "CNPJ") ? ChildText(sale.dest, "CNPJ") : ChildText(sale.dest, "CPF");
    sale.entrega = Child(sale.infCFe, "entrega");
}

// prod of one item: the values that the device completes.
void ReadProd(Sale& sale, SaleItem& item, const std::string& at) {
    item.prod = Child(item.det, "prod");
    const std::string p = at + "/prod/";
    // Values come back as integers scaled by 10^scale: qCom carries 4 places and vUnCom carries 3.
    const std::int64_t qCom = RequiredDecimal(item.prod, "qCom", 4, p + "qCom");
    if (qCom <= 0) Refuse(p + "qCom deve ser maior que zero");
    const std::int64_t vUnCom = RequiredDecimal(item.prod, "vUnCom", 3, p + "vUnCom");
    const std::string regra = ChildText(item.prod, "indRegra");
    // The product has 7 places and is brought down to 2. For example, qCom 1.5000 times vUnCom
    // 1.333 is 1.9995000, which becomes 2.00 when rounded and 1.99 when indRegra is T.
    item.vProd = Rescale(static_cast<Wide>(qCom) * vUnCom, 7, 2, regra == "T");
    item.vDesc = OptionalDecimal(item.prod, "vDesc", 2, p + "vDesc");
    item.vOutro = OptionalDecimal(item.prod, "vOutro", 2, p + "vOutro");
    // A discount may equal vProd plus vOutro but not exceed it, so the item's own discount cannot
    // push its value below zero.
    if (item.vDesc > item.vProd + item.vOutro) Refuse(p + "vDesc maior que o valor do item");
    (void)sale;
}

void ReadItems(Sale& sale) {
    const auto dets = Children(sale.infCFe, "det");
    int expected = 1;
    for (XmlNode* det : dets) {
        SaleItem item;
        item.det = det;
        const std::string n = Attribute(det, "nItem");
        // nItem must be the exact decimal text of the position ("1", "2", ...), so "01" or a gap
        // is refused.
        if (n != std::to_string(expected))
            Refuse("det/nItem deve seguir a sequencia 1, 2, 3... (esperado " + std::to_string(expected) +
                   ", recebido \"" + n + "\")");
        item.nItem = expected++;
        // Error paths use the nItem text, which after the check equals the position.
        const std::string at = "det[" + n + "]";
        ReadProd(sale, item, at);
        item.imposto = Child(det, "imposto");
        item.issqn = Child(item.imposto, "ISSQN") != nullptr;
        sale.items.push_back(item);
    }
}

// Spreads a subtotal discount or surcharge over the items in proportion to their values; the
// last item takes what rounding leaves so that the parts add up exactly.
void Apportion(std::vector<SaleItem>& items, std::int64_t amount, std::int64_t SaleItem::*field) {
    std::int64_t base = 0;
    // base is the sum of the item values after each item's own discount and surcharge.
    for (const auto& i : items) base += i.vProd - i.vDesc + i.vOutro;
    std::int64_t left = amount;
    for (size_t k = 0; k < items.size(); ++k) {
        SaleItem& i = items[k];
        const Wide share = static_cast<Wide>(amount) * (i.vProd - i.vDesc + i.vOutro);
        // Each part is share/base rounded half up through (2*share+base)/(2*base). For example, 10
        // spread over three items of 1 each gives base 3: the first two get (20+3)/6 = 3 each and
        // the last gets 10-6 = 4. When base is zero or less, the first item takes the whole amount
        // and the rest take 0.
        const std::int64_t part = k + 1 == items.size() || base <= 0
                                      ? left
                                      : static_cast<std::int64_t>((2 * share + base) / (2 * base));
        i.*field = part;
        left -= part;
    }
}

void ReadTotals(Sale& sale) {
    sale.total = Child(sale.infCFe, "total");
    if (const XmlNode* acr = Child(sale.total, "DescAcrEntr")) {
        sale.vDescSubtot = OptionalDecimal(acr, "vDescSubtot", 2, "total/DescAcrEntr/vDescSubtot");
        sale.vAcresSubtot = OptionalDecimal(acr, "vAcresSubtot", 2, "total/DescAcrEntr/vAcresSubtot");
        if (sale.vDescSubtot > 0 && sale.vAcresSubtot > 0)
            Refuse("total/DescAcrEntr: informe desconto ou acrescimo sobre o subtotal, nao ambos");
    }
    // Called only for its format check: a malformed value refuses the sale, but the value is not
    // kept.
    OptionalDecimal(sale.total, "vCFeLei12741", 2, "total/vCFeLei12741");
    std::int64_t gross = 0;
    for (const auto& i : sale.items) gross += i.vProd - i.vDesc + i.vOutro;
    // A subtotal discount equal to or above the items' sum is refused, so vCFe stays above zero
    // when a discount is given.
    if (sale.vDescSubtot >= gross && sale.vDescSubtot > 0)
        Refuse("total/DescAcrEntr/vDescSubtot deve ser menor que o total dos itens");
    // Both spreads always run; the one whose amount is 0 sets that field to 0 on every item.
    Apportion(sale.items, sale.vDescSubtot, &SaleItem::vRatDesc);
    Apportion(sale.items, sale.vAcresSubtot, &SaleItem::vRatAcr);
    sale.vCFe = 0;
    for (auto& i : sale.items) {
        i.vItem = i.vProd - i.vDesc + i.vOutro - i.vRatDesc + i.vRatAcr;
        sale.vCFe += i.vItem;
    }
}

void ReadPayments(Sale& sale) {
    sale.pgto = Child(sale.infCFe, "pgto");
    const auto mps = Children(sale.pgto, "MP");
    for (size_t k = 0; k < mps.size(); ++k) {
        const std::string at = "pgto/MP[" + std::to_string(k + 1) + "]/";
        Payment p{mps[k], RequiredDecimal(mps[k], "vMP", 2, at + "vMP")};
        if (p.vMP <= 0) Refuse(at + "vMP deve ser maior que zero");
        sale.paid += p.vMP;
        sale.payments.push_back(p);
    }
    // Paying more than vCFe is accepted; only paying less is refused.
    if (sale.paid < sale.vCFe)
        Refuse("soma dos meios de pagamento (vMP " + FormatDecimal(sale.paid, 2) +
               ") menor que o total do CF-e (vCFe " + FormatDecimal(sale.vCFe, 2) + ")");
}

}  // namespace

std::int64_t RequiredDecimal(const XmlNode* parent, const char* name, int scale, const std::string& path) {
    // A missing element and unparseable text give different messages, and both name path.
    const XmlNode* node = Child(parent, name);
    if (!node) Refuse("campo obrigatorio " + path + " ausente");
    const auto v = ParseDecimal(Text(node), scale);
    if (!v)
        Refuse(path + " \"" + Text(node) + "\" nao e um numero com ate " + std::to_string(scale) +
               " casas decimais separadas por ponto");
    return *v;
}

std::int64_t OptionalDecimal(const XmlNode* parent, const char* name, int scale, const std::string& path) {
    // An absent element gives 0, but an element that is present must still parse.
    return Child(parent, name) ? RequiredDecimal(parent, name, scale, path) : 0;
}

Sale ReadSale(const std::string& xml, const TaxpayerSettings& taxpayer) {
    Sale sale;
    std::string error;
    sale.doc = ParseXml(xml, &error);
    // A parse failure refuses the sale with the parser's error text.
    if (!sale.doc) Refuse("XML mal formado: " + error);
    const XmlNode* root = Root(sale.doc.get());
    sale.infCFe = Child(root, "infCFe");
    sale.versaoDadosEnt = Attribute(sale.infCFe, "versaoDadosEnt");
    // The layout and document rules run on the tree before any value is read, so the Read steps
    // can take the checked elements as present.
    CheckDocument(root, "CFe", SaleSchema(), sale.versaoDadosEnt);
    CheckSaleRules(sale.infCFe, taxpayer);
    // The regime comes from the activation settings, not from the XML.
    sale.regime = taxpayer.regime;
    ReadHeader(sale);
    ReadItems(sale);
    ReadTotals(sale);
    ReadPayments(sale);
    sale.infAdic = Child(sale.infCFe, "infAdic");
    return sale;
}

}  // namespace satemu
