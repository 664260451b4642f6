/*
 * Checks a CFeCanc request against the stored last sale and the linked application signature, then
 * builds and signs the cancellation. The stored sale is parsed first; then the request passes
 * CancellationSchema and a series of content rules, each failure thrown as ValidationError. The
 * output gets its own key, number and stamp from DeviceFill but repeats the sale's issuer, buyer,
 * total and emission date. Its QR signature covers key, stamp, total and buyer document.
 */
#include "tools/sat-emulator/CancellationBuilder.h"

#include "tools/sat-emulator/AccessKey.h"
#include "tools/sat-emulator/FiscalId.h"
#include "tools/sat-emulator/SchemaWalk.h"
#include "tools/sat-emulator/XmlSigner.h"

#include <cstdio>

namespace satemu {

namespace {

[[noreturn]] void Refuse(const std::string& rule) {
    throw ValidationError(rule);
}

// Zero-pads to the given width: Digits(7, 6) is "000007".
std::string Digits(int value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    return buf;
}

// The buyer's CNPJ takes precedence over a CPF when the group has a CNPJ element.
std::string BuyerDocument(const XmlNode* dest) {
    if (const XmlNode* cnpj = Child(dest, "CNPJ")) return Text(cnpj);
    return ChildText(dest, "CPF");
}

}  // namespace

IssuedCoupon BuildCancellation(const std::string& lastCouponXml, const std::string& chave,
                               const std::string& cancellationXml, const std::string& linkedSignAC,
                               const DeviceFill& fill, const TestCertificate& certificate) {
    XmlDocPtr original = ParseXml(lastCouponXml);
    const XmlNode* oInf = original ? Child(Root(original.get()), "infCFe") : nullptr;
    // An unreadable stored sale is the device's own failure, so it throws runtime_error rather
    // than ValidationError.
    if (!oInf) throw std::runtime_error("o ultimo CF-e guardado pelo emulador esta ilegivel");
    const XmlNode* oIde = Child(oInf, "ide");
    const XmlNode* oEmit = Child(oInf, "emit");
    const XmlNode* oDest = Child(oInf, "dest");

    XmlDocPtr request = ParseXml(cancellationXml);
    if (!request) Refuse("XML de cancelamento mal formado");
    const XmlNode* root = Root(request.get());
    // The structure is checked first; the rules below then compare field contents.
    CheckDocument(root, "CFeCanc", CancellationSchema(), "");
    const XmlNode* inf = Child(root, "infCFe");
    // The chave passed with the call and the document's chCanc must be the same string.
    if (Attribute(inf, "chCanc") != chave)
        Refuse("infCFe/chCanc \"" + Attribute(inf, "chCanc") + "\" difere da chave informada \"" + chave +
               "\"");
    const XmlNode* ide = Child(inf, "ide");
    if (!ide) Refuse("grupo obrigatorio ide ausente no cancelamento");
    const std::string cnpj = ChildText(ide, "CNPJ");
    if (!IsValidCnpj(cnpj))
        Refuse("ide/CNPJ (CNPJ da software house) " + cnpj + " invalido: digitos verificadores nao conferem");
    // The software house that cancels must be the one that sent the sale.
    if (cnpj != ChildText(oIde, "CNPJ"))
        Refuse("ide/CNPJ do cancelamento difere do CNPJ da software house da venda");
    const std::string signAC = ChildText(ide, "signAC");
    // The comparison is against the caller's linked signAC, not the signAC written in the sale.
    if (signAC != linkedSignAC)
        Refuse("ide/signAC difere da assinatura do aplicativo comercial associada ao SAT");
    const std::string caixa = ChildText(ide, "numeroCaixa");
    if (caixa.size() != 3 || !IsDigits(caixa)) Refuse("ide/numeroCaixa deve ter 3 digitos");
    const std::string buyer = BuyerDocument(Child(inf, "dest"));
    // A request without a buyer is accepted, but any buyer it names must equal the sale's.
    if (!buyer.empty() && buyer != BuyerDocument(oDest))
        Refuse("dest do cancelamento (" + buyer + ") difere do destinatario da venda");

    IssuedCoupon canc;
    AccessKeyParts parts;
    parts.cUF = fill.cUF;
    // The stamp is YYYYMMDDhhmmss, so characters 0 to 3 give the year and 4 to 5 the month.
    parts.year = std::stoi(fill.stamp.substr(0, 4));
    parts.month = std::stoi(fill.stamp.substr(4, 2));
    // The key carries the sale issuer's CNPJ, whatever the settings hold now.
    parts.issuerCnpj = ChildText(oEmit, "CNPJ");
    parts.serial = fill.serialNumber;
    parts.couponNumber = fill.couponNumber;
    parts.randomCode = fill.randomCode;
    canc.key = BuildAccessKey(parts);
    canc.stamp = fill.stamp;
    // The total is the sale's vCFe text exactly as it was stored.
    canc.total = ChildText(Child(oInf, "total"), "vCFe");
    canc.buyerDocument = BuyerDocument(oDest);
    // This uses the same QR payload as a sale: the key, stamp, total and buyer document
    // concatenated.
    canc.qrSignature = QrSignature(certificate, canc.key, canc.stamp, canc.total, canc.buyerDocument);

    XmlDocPtr doc = NewDocument("CFeCanc");
    XmlNode* outRoot = Root(doc.get());
    XmlNode* out = AddGroup(outRoot, "infCFe");
    // The Id is "CFe" plus the 44-digit key, 47 characters in all, and is the id handed to
    // SignEnveloped.
    const std::string id = "CFe" + canc.key;
    SetAttribute(out, "Id", id);
    SetAttribute(out, "chCanc", chave);
    SetAttribute(out, "versao", Attribute(oInf, "versao"));
    // These dEmi and hEmi are the sale's; the ide group below carries the cancellation's own date
    // and time.
    AddText(out, "dEmi", ChildText(oIde, "dEmi"));
    AddText(out, "hEmi", ChildText(oIde, "hEmi"));

    XmlNode* outIde = AddGroup(out, "ide");
    AddText(outIde, "cUF", Digits(fill.cUF, 2));
    AddText(outIde, "cNF", Digits(fill.randomCode, 6));
    AddText(outIde, "mod", "59");
    AddText(outIde, "nserieSAT", fill.serialNumber);
    AddText(outIde, "nCFe", Digits(fill.couponNumber, 6));
    AddText(outIde, "dEmi", fill.stamp.substr(0, 8));
    AddText(outIde, "hEmi", fill.stamp.substr(8, 6));
    // cDV is the key's last character, its check digit.
    AddText(outIde, "cDV", canc.key.substr(43, 1));
    AddText(outIde, "CNPJ", cnpj);
    AddText(outIde, "signAC", signAC);
    AddText(outIde, "assinaturaQRCODE", canc.qrSignature);
    AddText(outIde, "numeroCaixa", caixa);

    XmlNode* emit = AddGroup(out, "emit");
    // The cancelled sale's issuer as it was printed, whatever the settings say now.
    for (const char* name : {"CNPJ", "xNome", "xFant", "enderEmit", "IE", "IM"})
        AddCopy(emit, Child(oEmit, name));
    // When the sale had no buyer, an empty dest group is still written.
    if (oDest)
        AddCopy(out, oDest);
    else
        AddGroup(out, "dest");
    AddText(AddGroup(out, "total"), "vCFe", canc.total);
    // The request's infAdic is copied only when it holds obsFisco.
    if (const XmlNode* adic = Child(inf, "infAdic"); adic && Child(adic, "obsFisco")) AddCopy(out, adic);

    // Signing comes after the last element is added, so the signature covers the finished infCFe.
    SignEnveloped(doc.get(), out, id, certificate);
    canc.xml = Serialize(doc.get());
    return canc;
}

}  // namespace satemu
