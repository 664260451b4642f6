// Builds the completed, signed CF-e from a checked sale: the fields a device fills (numbers, key,
// date and time, issuer identity, item and tax values, totals, change, assinaturaQRCODE) and the
// enveloped XML-DSig.
#pragma once

#include "tools/sat-emulator/EmulatorSettings.h"
#include "tools/sat-emulator/SaleReader.h"

#include <string>

namespace satemu {

class TestCertificate;

// What the device contributes to one coupon.
struct DeviceFill {
    std::string serialNumber;  // 9 digits
    int cUF = 35;
    int tpAmb = 2;
    int couponNumber = 0;  // nCFe
    int randomCode = 0;    // cNF
    std::string stamp;     // emission YYYYMMDDhhmmss
    IssuerIdentity issuer;
};

struct IssuedCoupon {
    std::string xml;            // signed CF-e or CFeCanc, UTF-8 with its declaration
    std::string key;            // 44 digits
    std::string stamp;          // YYYYMMDDhhmmss
    std::string total;          // vCFe, "." and two decimals
    std::string buyerDocument;  // digits or empty
    std::string qrSignature;    // assinaturaQRCODE
};

// Throws ValidationError for tax groups a device refuses, std::runtime_error when signing fails.
IssuedCoupon BuildCoupon(const Sale& sale, const DeviceFill& fill, const TestCertificate& certificate);

// Shared by the sale and the cancellation: the device's assinaturaQRCODE over the QR content's
// first four fields.
std::string QrSignature(const TestCertificate& certificate, const std::string& key, const std::string& stamp,
                        const std::string& total, const std::string& buyerDocument);

// The issuer group that a device writes from its own records plus the application's CNPJ, IE, IM.
void AddIssuerIdentity(XmlNode* emit, const std::string& cnpj, const IssuerIdentity& issuer);

}  // namespace satemu
