#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cfe {

// W3C identifiers of the XML-Signature algorithms.
inline constexpr std::string_view kAlgoritmoC14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
inline constexpr std::string_view kAlgoritmoEnveloped =
    "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
inline constexpr std::string_view kAlgoritmoRsaSha1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
inline constexpr std::string_view kAlgoritmoSha1 = "http://www.w3.org/2000/09/xmldsig#sha1";

// The device's XML signature as read back from an authorised document.
// URI is the reference id ("#" + the signed element's Id) as read; empty when
// no signature was read. The algorithms start as the writer's own and take the
// identifiers of a signature read, so that a coupon is written back signed as
// the device signed it.
struct TSignature {
    std::string URI;
    std::string DigestValue;
    std::string SignatureValue;
    std::string X509Certificate;
    std::string CanonicalizationMethod{kAlgoritmoC14N};
    std::string SignatureMethod{kAlgoritmoRsaSha1};
    std::vector<std::string> Transforms{std::string(kAlgoritmoEnveloped), std::string(kAlgoritmoC14N)};
    std::string DigestMethod{kAlgoritmoSha1};

    // The writer emits the Signature group only when all three values are there.
    bool Completa() const {
        return !DigestValue.empty() && !SignatureValue.empty() && !X509Certificate.empty();
    }
    // Read from a coupon the device signed: its reference names the CFe element
    // ("#CFe" + key); the program's own form names "#NFe".
    bool DoEquipamento() const { return URI.rfind("#CFe", 0) == 0; }
    bool operator==(const TSignature&) const = default;
};

}  // namespace cfe
