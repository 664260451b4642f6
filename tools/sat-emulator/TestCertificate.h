// The emulated device's own key and self-signed test certificate, created with OpenSSL on first
// use and kept as PEM files in the state folder. Owns the loaded key; lives for one command.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace satemu {

class TestCertificate {
  public:
    // Loads the pair from the folder, or creates it (again) when missing, mismatched or expired.
    // Throws std::runtime_error with the reason when neither works.
    static TestCertificate LoadOrCreate(const std::filesystem::path& folder, const std::string& serialNumber,
                                        bool& created);
    ~TestCertificate();
    TestCertificate(TestCertificate&&) noexcept;
    TestCertificate& operator=(TestCertificate&&) noexcept;

    const std::string& KeyPem() const { return keyPem_; }
    const std::string& CertificatePem() const { return certPem_; }
    // Validity of the certificate as YYYYMMDDhhmmss (UTC).
    const std::string& NotBefore() const { return notBefore_; }
    const std::string& NotAfter() const { return notAfter_; }
    // Base64 of the RSA-SHA256 signature of data with the device key.
    std::string SignBase64(const std::string& data) const;

    static constexpr const char* kKeyFile = "emulador-chave.pem";
    static constexpr const char* kCertificateFile = "emulador-certificado.pem";

  private:
    struct Impl;
    explicit TestCertificate(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    std::string keyPem_, certPem_, notBefore_, notAfter_;
};

}  // namespace satemu
