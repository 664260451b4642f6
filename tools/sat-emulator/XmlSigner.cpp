#include "tools/sat-emulator/XmlSigner.h"

#include "tools/sat-emulator/TestCertificate.h"

#include <xmlsec/base64.h>
#include <xmlsec/crypto.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace satemu {

namespace {

struct DSigCtxFree {
    void operator()(xmlSecDSigCtx* p) const { xmlSecDSigCtxDestroy(p); }
};

// xmlsec and its OpenSSL back end are set up once per process and stay up: the library is never
// unloaded (linked with -z nodelete), so they are never torn down under a host that uses them.
void InitialiseOnce() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        xmlInitParser();
        ok = xmlSecInit() >= 0 && xmlSecCheckVersion() == 1 && xmlSecCryptoAppInit(nullptr) >= 0 &&
             xmlSecCryptoInit() >= 0;
        // Devices write Base64 values on one line (xmlsec wants a positive width: one no value reaches).
        xmlSecBase64SetDefaultLineSize(1 << 20);
    });
    if (!ok) throw std::runtime_error("xmlsec nao pode ser inicializado");
}

void Require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("falha na assinatura XML: ") + what);
}

bool IsBlank(const xmlChar* text) {
    for (; text && *text; ++text)
        if (*text != ' ' && *text != '\n' && *text != '\r' && *text != '\t') return false;
    return true;
}

// xmlsec lays its template out with line breaks; devices write the signature on one line. Done
// before signing, so SignedInfo is signed exactly as it is sent.
void RemoveBlankText(xmlNode* node) {
    for (xmlNode* child = node->children; child;) {
        xmlNode* next = child->next;
        if (child->type == XML_TEXT_NODE && IsBlank(child->content)) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        } else if (child->type == XML_ELEMENT_NODE) {
            RemoveBlankText(child);
        }
        child = next;
    }
}

// The certificate text outside SignedInfo, trimmed of the line breaks xmlsec puts around it.
void TrimCertificate(xmlNode* node) {
    for (xmlNode* child = node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        if (xmlStrcmp(child->name, BAD_CAST "X509Certificate") == 0) {
            xmlChar* text = xmlNodeGetContent(child);
            std::string value = text ? reinterpret_cast<const char*>(text) : "";
            xmlFree(text);
            const auto b = value.find_first_not_of(" \r\n\t");
            const auto e = value.find_last_not_of(" \r\n\t");
            value = b == std::string::npos ? std::string() : value.substr(b, e - b + 1);
            xmlNodeSetContent(child, nullptr);
            xmlAddChild(child, xmlNewText(BAD_CAST value.c_str()));
        } else {
            TrimCertificate(child);
        }
    }
}

struct KeyFree {
    void operator()(xmlSecKey* k) const { xmlSecKeyDestroy(k); }
};

// A copy of the device key with its certificate, for one signing context to own. The parsed key
// is kept for the process (parsing it again would set up its RSA blinding again at every coupon).
xmlSecKeyPtr SigningKey(const TestCertificate& certificate) {
    static std::mutex mutex;
    static std::string cachedPem;
    static std::unique_ptr<xmlSecKey, KeyFree> cached;
    std::lock_guard guard(mutex);
    const std::string pem = certificate.KeyPem() + certificate.CertificatePem();
    if (!cached || pem != cachedPem) {
        const std::string& keyPem = certificate.KeyPem();
        const std::string& certPem = certificate.CertificatePem();
        std::unique_ptr<xmlSecKey, KeyFree> key(xmlSecCryptoAppKeyLoadMemory(
            reinterpret_cast<const xmlSecByte*>(keyPem.data()), static_cast<xmlSecSize>(keyPem.size()),
            xmlSecKeyDataFormatPem, nullptr, nullptr, nullptr));
        Require(key != nullptr, "chave");
        Require(xmlSecCryptoAppKeyCertLoadMemory(
                    key.get(), reinterpret_cast<const xmlSecByte*>(certPem.data()),
                    static_cast<xmlSecSize>(certPem.size()), xmlSecKeyDataFormatPem) >= 0,
                "certificado");
        cached = std::move(key);
        cachedPem = pem;
    }
    return xmlSecKeyDuplicate(cached.get());
}

}  // namespace

void SignEnveloped(xmlDoc* doc, xmlNode* signedElement, const std::string& id,
                   const TestCertificate& certificate) {
    InitialiseOnce();
    xmlAttr* idAttr = xmlHasProp(signedElement, BAD_CAST "Id");
    Require(idAttr != nullptr, "atributo Id ausente");
    xmlAddID(nullptr, doc, BAD_CAST id.c_str(), idAttr);

    xmlNode* signature =
        xmlSecTmplSignatureCreate(doc, xmlSecTransformInclC14NId, xmlSecTransformRsaSha256Id, nullptr);
    Require(signature != nullptr, "modelo Signature");
    xmlAddChild(xmlDocGetRootElement(doc), signature);
    const std::string uri = "#" + id;
    xmlNode* reference = xmlSecTmplSignatureAddReference(signature, xmlSecTransformSha256Id, nullptr,
                                                         BAD_CAST uri.c_str(), nullptr);
    Require(reference != nullptr, "Reference");
    Require(xmlSecTmplReferenceAddTransform(reference, xmlSecTransformEnvelopedId) != nullptr,
            "transform enveloped");
    Require(xmlSecTmplReferenceAddTransform(reference, xmlSecTransformInclC14NId) != nullptr,
            "transform c14n");
    xmlNode* keyInfo = xmlSecTmplSignatureEnsureKeyInfo(signature, nullptr);
    Require(keyInfo != nullptr, "KeyInfo");
    xmlNode* x509 = xmlSecTmplKeyInfoAddX509Data(keyInfo);
    Require(x509 != nullptr && xmlSecTmplX509DataAddCertificate(x509) != nullptr, "X509Data");
    RemoveBlankText(signature);

    std::unique_ptr<xmlSecDSigCtx, DSigCtxFree> ctx(xmlSecDSigCtxCreate(nullptr));
    Require(ctx != nullptr, "contexto");
    ctx->signKey = SigningKey(certificate);
    Require(ctx->signKey != nullptr, "chave");
    Require(xmlSecDSigCtxSign(ctx.get(), signature) >= 0, "xmlSecDSigCtxSign");
    TrimCertificate(signature);
}

}  // namespace satemu
