/*
 * Fills a TSignature from the whole scanned text. The reference URI and the three signature values
 * are always overwritten and become empty when absent. Each algorithm identifier, and the
 * Transforms list, changes only when the text names it.
 */
#include "sat/cfe/CFeSignatureR.h"

#include "sat/cfe/XmlScanner.h"

namespace cfe {

void LerAssinatura(XmlScanner& leitor, TSignature& assinatura) {
    // Widens the group to the whole text, so the signature is found wherever it sits, whatever
    // group an earlier read left selected.
    leitor.UsarArquivoComoGrupo();
    assinatura.URI = leitor.LerAtributoDe("Reference", "URI");
    assinatura.DigestValue = leitor.LerTexto("DigestValue");
    assinatura.SignatureValue = leitor.LerTexto("SignatureValue");
    assinatura.X509Certificate = leitor.LerTexto("X509Certificate");
    auto algoritmo = [&leitor](const char* elemento, std::string& campo) {
        if (std::string lido = leitor.LerAtributoDe(elemento, "Algorithm"); !lido.empty())
            campo = std::move(lido);
    };
    algoritmo("CanonicalizationMethod", assinatura.CanonicalizationMethod);
    algoritmo("SignatureMethod", assinatura.SignatureMethod);
    algoritmo("DigestMethod", assinatura.DigestMethod);
    // Transforms are replaced as a list, never merged: any Transform read discards all the
    // defaults.
    if (std::vector<std::string> transformacoes = leitor.LerAtributos("Transform", "Algorithm");
        !transformacoes.empty())
        assinatura.Transforms = std::move(transformacoes);
}

}  // namespace cfe
