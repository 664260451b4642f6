#pragma once
// An RSA key with a self-signed X.509 certificate, made and used through the system's
// cryptography (OpenSSL on POSIX, CryptoAPI on Windows). For test devices and demos: the key
// text is kept by the caller in a file only its owner reads.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::crypto {

class SelfSignedKey {
  public:
    // A new 2048-bit key and a certificate with subject C=BR, O=organization, CN=commonName,
    // valid from an hour ago for `days` days, signed with RSA-SHA256 (its serial number is the
    // time of creation on POSIX, chosen by the system on Windows). Throws std::runtime_error
    // naming the step that failed.
    static SelfSignedKey Create(const std::string& organization, const std::string& commonName, int days);
    // The pair from the texts KeyText() and CertificatePem() gave; empty when either cannot be
    // read or the certificate is not the key's.
    static std::optional<SelfSignedKey> Load(std::string_view keyText, std::string_view certificatePem);

    ~SelfSignedKey();
    SelfSignedKey(SelfSignedKey&&) noexcept;
    SelfSignedKey& operator=(SelfSignedKey&&) noexcept;

    std::string KeyText() const;
    std::string CertificatePem() const;
    std::string CertificateDer() const;
    // The validity as YYYYMMDDhhmmss, UTC.
    std::string NotBefore() const;
    std::string NotAfter() const;
    bool Expired() const;
    // The RSA PKCS #1 v1.5 signature of SHA-256(data), most significant byte first.
    std::string SignSha256(std::string_view data) const;

  private:
    struct Impl;
    explicit SelfSignedKey(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::crypto
