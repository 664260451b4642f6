// The emulated device's own key and self-signed test certificate, created on first use and kept
// in the state folder. Shares the loaded key; lives for one command.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace platform::crypto {
class SelfSignedKey;
}

namespace satemu {

class TestCertificate {
  public:
    // Loads the pair from the folder, or creates it (again) when missing, mismatched or expired.
    // Throws std::runtime_error with the reason when neither works.
    static TestCertificate LoadOrCreate(const std::filesystem::path& folder, const std::string& serialNumber,
                                        bool& created);

    // The certificate as DER bytes.
    std::string CertificateDer() const;
    // Validity of the certificate as YYYYMMDDhhmmss (UTC).
    const std::string& NotBefore() const { return notBefore_; }
    const std::string& NotAfter() const { return notAfter_; }
    // Base64 of the RSA-SHA256 signature of data with the device key.
    std::string SignBase64(const std::string& data) const;

    static constexpr const char* kKeyFile = "emulador-chave.pem";
    static constexpr const char* kCertificateFile = "emulador-certificado.pem";

  private:
    explicit TestCertificate(std::shared_ptr<const platform::crypto::SelfSignedKey> key);
    std::shared_ptr<const platform::crypto::SelfSignedKey> key_;
    std::string notBefore_, notAfter_;
};

}  // namespace satemu
