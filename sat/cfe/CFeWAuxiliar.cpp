/*
 * Holds helpers shared by the CF-e writers. Each one either returns a formatted text or writes one
 * group through the TGeradorXml it is given, and none keeps state between calls. The writers call
 * AjustaNro for street numbers, FormataVersao and VersaoAoMenos for version attributes and version
 * checks, GerarSignature after infCFe closes, and IdDoDocumento for the Id attribute.
 */
#include "sat/cfe/CFeWAuxiliar.h"

#include <cmath>

#include "platform/core/Text.h"
#include "sat/cfe/CFeFormatos.h"
#include "sat/cfe/GeradorXml.h"

namespace cfe {

std::string AjustaNro(std::string_view nro, bool ajustar) {
    std::string texto(platform::Trim(nro));
    // Examples: " 7 " is trimmed to "7" and becomes "007"; "12" becomes "012"; "123" and "S/N"
    // come back trimmed but otherwise unchanged; an empty number stays empty.
    if (ajustar && !texto.empty() && texto.size() <= 2 && platform::AllDigits(texto))
        return platform::PadLeftZeros(texto, 3);
    return texto;
}

void GerarEnderEmit(TGeradorXml& g, const TEnderEmit& ender, bool ajustarTagNro) {
    g.AbreGrupo("enderEmit");
    g.Texto("xLgr", 60, false, ender.xLgr);
    g.Texto("nro", 60, false, AjustaNro(ender.nro, ajustarTagNro));
    g.Texto("xCpl", 60, false, ender.xCpl);
    g.Texto("xBairro", 60, false, ender.xBairro);
    g.Texto("xMun", 60, false, ender.xMun);
    g.Inteiro("CEP", 8, false, ender.CEP);
    g.FechaGrupo("enderEmit");
}

std::string FormataVersao(double versao) {
    return FormataDecimal(versao, 2);
}

bool VersaoAoMenos(double versao, int centesimos) {
    // Comparing on rounded hundredths makes 0.08 (8) at least 8, and 0.07 (7) not, even when
    // versao*100 comes out a little below the whole number.
    return std::llround(versao * 100) >= centesimos;
}

void GerarSignature(TGeradorXml& g, const TSignature& assinatura, std::string_view idDigitos) {
    // When Completa() is false, nothing at all is written.
    if (!assinatura.Completa()) return;
    auto algoritmo = [](std::string_view tag, std::string_view uri) {
        return std::string(tag) + " Algorithm=\"" + std::string(uri) + "\"";
    };
    // A signature read is written back as it was; the program's own names the NFe id.
    const std::string uri = assinatura.URI.empty() ? "#NFe" + std::string(idDigitos) : assinatura.URI;

    // The elements follow a fixed order: SignedInfo (canonicalization, signature method, Reference
    // with its transforms, digest method and value), then SignatureValue, then
    // KeyInfo/X509Data/X509Certificate. The algorithm elements are written as an empty open/close
    // pair.
    g.AbreGrupo(R"(Signature xmlns="http://www.w3.org/2000/09/xmldsig#")");
    g.AbreGrupo("SignedInfo");
    g.AbreGrupo(algoritmo("CanonicalizationMethod", assinatura.CanonicalizationMethod));
    g.FechaGrupo("CanonicalizationMethod");
    g.AbreGrupo(algoritmo("SignatureMethod", assinatura.SignatureMethod));
    g.FechaGrupo("SignatureMethod");
    g.AbreGrupo("Reference URI=\"" + uri + "\"");
    g.AbreGrupo("Transforms");
    for (const std::string& transformacao : assinatura.Transforms) {
        g.AbreGrupo(algoritmo("Transform", transformacao));
        g.FechaGrupo("Transform");
    }
    g.FechaGrupo("Transforms");
    g.AbreGrupo(algoritmo("DigestMethod", assinatura.DigestMethod));
    g.FechaGrupo("DigestMethod");
    g.SemFiltro("DigestValue", assinatura.DigestValue);
    g.FechaGrupo("Reference");
    g.FechaGrupo("SignedInfo");
    g.SemFiltro("SignatureValue", assinatura.SignatureValue);
    g.AbreGrupo("KeyInfo");
    g.AbreGrupo("X509Data");
    g.SemFiltro("X509Certificate", assinatura.X509Certificate);
    g.FechaGrupo("X509Data");
    g.FechaGrupo("KeyInfo");
    g.FechaGrupo("Signature");
}

std::string IdDoDocumento(const std::string& id, const TSignature& assinatura) {
    // The id is returned unchanged when the signature is not from the device, when it is empty, or
    // when it already starts with "CFe" (rfind at 0 is a prefix test), so the prefix is never
    // doubled: "123" becomes "CFe123", and "CFe123" stays as it is.
    if (!assinatura.DoEquipamento() || id.empty() || id.rfind("CFe", 0) == 0) return id;
    return "CFe" + id;
}

}  // namespace cfe
