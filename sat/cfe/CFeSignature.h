#pragma once

#include <string>

namespace cfe {

// The device's XML signature as read back from an authorised document.
// URI is the reference id ("#" + the signed element's Id).
struct TSignature {
    std::string URI;
    std::string DigestValue;
    std::string SignatureValue;
    std::string X509Certificate;

    // The writer emits the Signature group only when all three values are there.
    bool Completa() const {
        return !DigestValue.empty() && !SignatureValue.empty() && !X509Certificate.empty();
    }
    bool operator==(const TSignature&) const = default;
};

}  // namespace cfe
