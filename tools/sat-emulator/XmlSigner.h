// Enveloped XML-DSig of a CF-e or CFeCanc with xmlsec: canonical XML 1.0, RSA-SHA256, SHA-256
// digest, the device certificate in KeyInfo. The signature is appended to the document root.
#pragma once

#include <libxml/tree.h>

#include <string>

namespace satemu {

class TestCertificate;

// Signs signedElement, whose Id attribute holds id; throws std::runtime_error on failure.
void SignEnveloped(xmlDoc* doc, xmlNode* signedElement, const std::string& id,
                   const TestCertificate& certificate);

}  // namespace satemu
