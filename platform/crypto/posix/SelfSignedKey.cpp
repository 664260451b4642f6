/*
 * Implements SelfSignedKey over OpenSSL. Impl keeps the EVP_PKEY and the X509 in unique_ptrs with
 * deleters, so every exit path frees them. Create builds the key and the certificate in place and
 * throws through Require, naming the step that failed. Load parses both PEM texts from memory BIOs
 * and returns nullopt unless the certificate matches the key. The accessors serialize through
 * memory BIOs or i2d. Every member after construction dereferences impl_, which a move leaves
 * null, so a moved-from object must not be used.
 */
#include "platform/crypto/SelfSignedKey.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <ctime>
#include <stdexcept>

namespace platform::crypto {

namespace {

struct PkeyFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct X509Free {
    void operator()(X509* p) const { X509_free(p); }
};
struct BioFree {
    void operator()(BIO* p) const { BIO_free(p); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;
using X509Ptr = std::unique_ptr<X509, X509Free>;
using BioPtr = std::unique_ptr<BIO, BioFree>;

// BIO_get_mem_data gives a pointer into the BIO's own buffer and its length, with no terminator,
// so the length is passed explicitly and the bytes are copied before the BIO is freed.
std::string BioText(BIO* bio) {
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<size_t>(n));
}

// Returns empty when the time cannot be converted. Otherwise it returns fourteen UTC digits, year
// first, as the header promises.
std::string AsnTime(const ASN1_TIME* t) {
    struct tm tm {};
    if (ASN1_TIME_to_tm(t, &tm) != 1) return {};
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &tm);
    return buf;
}

// The accessors use this helper too, so their failures also carry the certificate-creation prefix.
void Require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("falha ao criar o certificado: ") + what);
}

// A length of -1 reads the value up to its terminator. The loc value -1 with set 0 appends the
// value as a new RDN after the ones already present.
void AddName(X509_NAME* name, const char* field, const std::string& value) {
    X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(value.c_str()), -1, -1, 0);
}

}  // namespace

struct SelfSignedKey::Impl {
    PkeyPtr key;
    X509Ptr cert;
};

SelfSignedKey::SelfSignedKey(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SelfSignedKey::~SelfSignedKey() = default;
SelfSignedKey::SelfSignedKey(SelfSignedKey&&) noexcept = default;
SelfSignedKey& SelfSignedKey::operator=(SelfSignedKey&&) noexcept = default;

SelfSignedKey SelfSignedKey::Create(const std::string& organization, const std::string& commonName,
                                    int days) {
    auto impl = std::make_unique<Impl>();
    // Creates a fresh 2048-bit RSA pair, or null when generation fails.
    impl->key.reset(EVP_RSA_gen(2048));
    Require(impl->key != nullptr, "geracao da chave RSA");
    impl->cert.reset(X509_new());
    X509* cert = impl->cert.get();
    Require(cert != nullptr, "X509_new");
    // The version field is zero-based, so 2 means X.509 v3.
    X509_set_version(cert, 2);
    // The serial is the creation time in seconds, so two keys created in the same second get the
    // same serial.
    ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(std::time(nullptr)));
    // Setting notBefore an hour back means a peer whose clock runs up to an hour behind still sees
    // the certificate as valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    // The days are converted to seconds in long. For example, 365 gives 31,536,000. A days value
    // of zero or less gives a certificate that Expired reports at once.
    X509_gmtime_adj(X509_getm_notAfter(cert), static_cast<long>(days) * 24 * 3600);
    X509_set_pubkey(cert, impl->key.get());
    X509_NAME* name = X509_get_subject_name(cert);
    AddName(name, "C", "BR");
    AddName(name, "O", organization);
    AddName(name, "CN", commonName);
    // Issuer equals subject, which makes the certificate self-signed. This must happen before
    // X509_sign, which signs these fields.
    X509_set_issuer_name(cert, name);
    // Signing comes last so the signature covers every field set above. X509_sign returns the
    // signature's size, so a value above zero means success.
    Require(X509_sign(cert, impl->key.get(), EVP_sha256()) > 0, "assinatura do certificado");
    return SelfSignedKey(std::move(impl));
}

std::optional<SelfSignedKey> SelfSignedKey::Load(std::string_view keyText, std::string_view certificatePem) {
    auto impl = std::make_unique<Impl>();
    // The memory BIOs read the views' bytes in place and read-only.
    BioPtr keyBio(BIO_new_mem_buf(keyText.data(), static_cast<int>(keyText.size())));
    BioPtr certBio(BIO_new_mem_buf(certificatePem.data(), static_cast<int>(certificatePem.size())));
    if (!keyBio || !certBio) return std::nullopt;
    impl->key.reset(PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr));
    impl->cert.reset(PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr));
    // X509_check_private_key returns 1 only when the certificate's public key matches the private
    // key. A missing part or a mismatch returns nullopt, and impl frees whatever was read.
    if (!impl->key || !impl->cert || X509_check_private_key(impl->cert.get(), impl->key.get()) != 1)
        return std::nullopt;
    return SelfSignedKey(std::move(impl));
}

std::string SelfSignedKey::KeyText() const {
    BioPtr bio(BIO_new(BIO_s_mem()));
    // The null cipher and password mean the PEM text holds the key unencrypted.
    Require(bio && PEM_write_bio_PrivateKey(bio.get(), impl_->key.get(), nullptr, nullptr, 0, nullptr,
                                            nullptr) == 1,
            "PEM da chave");
    return BioText(bio.get());
}

std::string SelfSignedKey::CertificatePem() const {
    BioPtr bio(BIO_new(BIO_s_mem()));
    Require(bio && PEM_write_bio_X509(bio.get(), impl_->cert.get()) == 1, "PEM do certificado");
    return BioText(bio.get());
}

std::string SelfSignedKey::CertificateDer() const {
    unsigned char* der = nullptr;
    // With *der null, i2d_X509 allocates the buffer itself and returns its length. That buffer is
    // released with OPENSSL_free after the copy.
    const int n = i2d_X509(impl_->cert.get(), &der);
    Require(n > 0, "DER do certificado");
    std::string out(reinterpret_cast<const char*>(der), static_cast<size_t>(n));
    OPENSSL_free(der);
    return out;
}

std::string SelfSignedKey::NotBefore() const {
    return AsnTime(X509_get0_notBefore(impl_->cert.get()));
}

std::string SelfSignedKey::NotAfter() const {
    return AsnTime(X509_get0_notAfter(impl_->cert.get()));
}

bool SelfSignedKey::Expired() const {
    // X509_cmp_current_time returns -1 when notAfter is at or before now, and 0 on error. Both
    // results count as expired.
    return X509_cmp_current_time(X509_get0_notAfter(impl_->cert.get())) <= 0;
}

std::string SelfSignedKey::SignSha256(std::string_view data) const {
    // Signing takes two passes. The first EVP_DigestSign, with a null buffer, only reports the
    // size needed, for example 256 bytes for a 2048-bit key. The second pass writes the signature.
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    size_t size = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, impl_->key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &size, bytes, data.size()) != 1)
        throw std::runtime_error("falha na assinatura RSA-SHA256");
    std::string signature(size, '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size, bytes,
                       data.size()) != 1)
        throw std::runtime_error("falha na assinatura RSA-SHA256");
    // The second pass sets size to the bytes actually written, and resize keeps only those.
    signature.resize(size);
    return signature;
}

}  // namespace platform::crypto
