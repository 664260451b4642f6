// Enveloped XML-DSig of a CF-e or CFeCanc as devices write it: canonical XML 1.0, RSA-SHA256, SHA-256
// digest, the device certificate in KeyInfo, all on one line. The signature is appended to the
// document root.
#pragma once

#include "tools/sat-emulator/XmlTree.h"

#include <string>

namespace satemu {

class TestCertificate;

// Signs signedElement, whose Id attribute holds id; throws std::runtime_error on failure.
void SignEnveloped(XmlDocument* doc, XmlNode* signedElement, const std::string& id,
                   const TestCertificate& certificate);

}  // namespace satemu
