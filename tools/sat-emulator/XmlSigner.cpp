/*
 * Builds an enveloped XML-DSig in three steps. It digests the canonical form of the signed
 * element. It then appends a Signature group to the document root, with a SignedInfo that
 * describes that reference. Finally it signs the canonical SignedInfo with the certificate and
 * adds the certificate itself in KeyInfo.
 */
#include "tools/sat-emulator/XmlSigner.h"

#include "tools/sat-emulator/Base64.h"
#include "tools/sat-emulator/TestCertificate.h"

#include "platform/crypto/Sha256.h"

#include <stdexcept>

namespace satemu {

namespace {

constexpr const char* kDsig = "http://www.w3.org/2000/09/xmldsig#";
constexpr const char* kC14n = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";

XmlNode* AddAlgorithm(XmlNode* parent, const char* name, const char* algorithm) {
    XmlNode* node = AddGroup(parent, name);
    SetAttribute(node, "Algorithm", algorithm);
    return node;
}

}  // namespace

void SignEnveloped(XmlDocument* doc, XmlNode* signedElement, const std::string& id,
                   const TestCertificate& certificate) {
    // The reference URI "#id" must point at the signed element, so a mismatch stops here, before
    // anything is added to the document.
    if (Attribute(signedElement, "Id") != id)
        throw std::runtime_error("falha na assinatura XML: atributo Id ausente");
    // The reference is digested before the signature exists: the enveloped transform would take
    // the signature out again, and here it lies outside the signed element anyway.
    const std::string digest = EncodeBase64(platform::crypto::Sha256(Canonical(signedElement)));

    XmlNode* signature = AddGroup(Root(doc), "Signature");
    // The unprefixed signature elements fall into the dsig namespace through this declaration, and
    // Canonical(signedInfo) takes it from this ancestor, so it must exist before the signing step.
    signature->namespaces.emplace_back("", kDsig);
    XmlNode* signedInfo = AddGroup(signature, "SignedInfo");
    AddAlgorithm(signedInfo, "CanonicalizationMethod", kC14n);
    AddAlgorithm(signedInfo, "SignatureMethod", "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256");
    XmlNode* reference = AddGroup(signedInfo, "Reference");
    SetAttribute(reference, "URI", "#" + id);
    XmlNode* transforms = AddGroup(reference, "Transforms");
    AddAlgorithm(transforms, "Transform", "http://www.w3.org/2000/09/xmldsig#enveloped-signature");
    AddAlgorithm(transforms, "Transform", kC14n);
    AddAlgorithm(reference, "DigestMethod", "http://www.w3.org/2001/04/xmlenc#sha256");
    AddText(reference, "DigestValue", digest);

    // SignedInfo is canonicalised only once DigestValue is inside it, and any change to SignedInfo
    // after this line would no longer match SignatureValue.
    AddText(signature, "SignatureValue", certificate.SignBase64(Canonical(signedInfo)));
    AddText(AddGroup(AddGroup(signature, "KeyInfo"), "X509Data"), "X509Certificate",
            EncodeBase64(certificate.CertificateDer()));
}

}  // namespace satemu
