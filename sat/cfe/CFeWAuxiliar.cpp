#include "sat/cfe/CFeWAuxiliar.h"

#include <cmath>

#include "sat/cfe/CFeFormatos.h"
#include "sat/cfe/CFeTexto.h"
#include "sat/cfe/GeradorXml.h"

namespace cfe {

std::string AjustaNro(std::string_view nro, bool ajustar) {
    std::string texto = Trim(nro);
    if (ajustar && !texto.empty() && texto.size() <= 2 && SoDigitos(texto)) return PreencheZeros(texto, 3);
    return texto;
}

std::string FormataVersao(double versao) {
    return FormataDecimal(versao, 2);
}

bool VersaoAoMenos(double versao, int centesimos) {
    return std::llround(versao * 100) >= centesimos;
}

void GerarSignature(TGeradorXml& g, const TSignature& assinatura, std::string_view idDigitos) {
    if (!assinatura.Completa()) return;
    constexpr std::string_view c14n = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
    const std::string algoritmo = "Algorithm=\"";

    g.AbreGrupo(R"(Signature xmlns="http://www.w3.org/2000/09/xmldsig#")");
    g.AbreGrupo("SignedInfo");
    g.AbreGrupo("CanonicalizationMethod " + algoritmo + std::string(c14n) + "\"");
    g.FechaGrupo("CanonicalizationMethod");
    g.AbreGrupo("SignatureMethod " + algoritmo + "http://www.w3.org/2000/09/xmldsig#rsa-sha1\"");
    g.FechaGrupo("SignatureMethod");
    g.AbreGrupo("Reference URI=\"#NFe" + std::string(idDigitos) + "\"");
    g.AbreGrupo("Transforms");
    g.AbreGrupo("Transform " + algoritmo + "http://www.w3.org/2000/09/xmldsig#enveloped-signature\"");
    g.FechaGrupo("Transform");
    g.AbreGrupo("Transform " + algoritmo + std::string(c14n) + "\"");
    g.FechaGrupo("Transform");
    g.FechaGrupo("Transforms");
    g.AbreGrupo("DigestMethod " + algoritmo + "http://www.w3.org/2000/09/xmldsig#sha1\"");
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

}  // namespace cfe
