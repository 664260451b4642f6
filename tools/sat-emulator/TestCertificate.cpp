#include "tools/sat-emulator/TestCertificate.h"

#include "tools/sat-emulator/Base64.h"
#include "tools/sat-emulator/StateFolder.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <ctime>
#include <mutex>
#include <stdexcept>

namespace satemu {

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

std::string BioText(BIO* bio) {
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<size_t>(n));
}

std::string AsnTime(const ASN1_TIME* t) {
    struct tm tm {};
    if (ASN1_TIME_to_tm(t, &tm) != 1) return {};
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &tm);
    return buf;
}

PkeyPtr ReadKey(const std::string& pem) {
    BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    return PkeyPtr(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
}

X509Ptr ReadCertificate(const std::string& pem) {
    BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    return X509Ptr(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
}

void Require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("falha ao criar o certificado de teste: ") + what);
}

// A 2048-bit RSA key and a self-signed certificate valid for five years, named after the serial.
void Create(const std::string& serialNumber, std::string& keyPem, std::string& certPem) {
    PkeyPtr key(EVP_RSA_gen(2048));
    Require(key != nullptr, "geracao da chave RSA");
    X509Ptr cert(X509_new());
    Require(cert != nullptr, "X509_new");
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), static_cast<long>(std::time(nullptr)));
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 5L * 365 * 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    const std::string cn = "EMULADOR SAT " + serialNumber;
    X509_NAME_add_entry_by_txt(name, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("BR"), -1, -1,
                               0);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("SAT EMULADOR TESTE"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn.c_str()),
                               -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    Require(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "assinatura do certificado");

    BioPtr keyBio(BIO_new(BIO_s_mem()));
    Require(PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1,
            "PEM da chave");
    BioPtr certBio(BIO_new(BIO_s_mem()));
    Require(PEM_write_bio_X509(certBio.get(), cert.get()) == 1, "PEM do certificado");
    keyPem = BioText(keyBio.get());
    certPem = BioText(certBio.get());
}

}  // namespace

struct TestCertificate::Impl {
    PkeyPtr key;
};

TestCertificate::TestCertificate(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TestCertificate::~TestCertificate() = default;
TestCertificate::TestCertificate(TestCertificate&&) noexcept = default;
TestCertificate& TestCertificate::operator=(TestCertificate&&) noexcept = default;

TestCertificate TestCertificate::LoadOrCreate(const std::filesystem::path& folder,
                                              const std::string& serialNumber, bool& created) {
    created = false;
    std::string keyPem = ReadWholeFile(folder / kKeyFile).value_or("");
    std::string certPem = ReadWholeFile(folder / kCertificateFile).value_or("");
    // The last pair parsed is kept for the life of the process: an RSA key that is parsed again
    // sets up its blinding again, which costs more than the signature itself.
    static std::mutex cacheMutex;
    static struct {
        std::string keyPem, certPem;
        PkeyPtr key;
        X509Ptr cert;
    } cache;
    std::lock_guard guard(cacheMutex);
    PkeyPtr key;
    X509Ptr cert;
    if (cache.key && keyPem == cache.keyPem && certPem == cache.certPem) {
        EVP_PKEY_up_ref(cache.key.get());
        key.reset(cache.key.get());
        X509_up_ref(cache.cert.get());
        cert.reset(cache.cert.get());
    } else {
        key = ReadKey(keyPem);
        cert = ReadCertificate(certPem);
        if (key && cert && X509_check_private_key(cert.get(), key.get()) != 1) key.reset();
    }
    const bool usable = key && cert && X509_cmp_current_time(X509_get0_notAfter(cert.get())) > 0;
    if (!usable) {
        Create(serialNumber, keyPem, certPem);
        if (!WriteFileAtomically(folder / kKeyFile, keyPem, true) ||
            !WriteFileAtomically(folder / kCertificateFile, certPem))
            throw std::runtime_error("nao foi possivel gravar o certificado de teste em " + folder.string());
        key = ReadKey(keyPem);
        cert = ReadCertificate(certPem);
        Require(key && cert, "releitura do PEM");
        created = true;
    }
    if (key.get() != cache.key.get()) {
        EVP_PKEY_up_ref(key.get());
        cache.key.reset(key.get());
        X509_up_ref(cert.get());
        cache.cert.reset(cert.get());
        cache.keyPem = keyPem;
        cache.certPem = certPem;
    }
    auto impl = std::make_unique<Impl>();
    impl->key = std::move(key);
    TestCertificate result(std::move(impl));
    result.keyPem_ = std::move(keyPem);
    result.certPem_ = std::move(certPem);
    result.notBefore_ = AsnTime(X509_get0_notBefore(cert.get()));
    result.notAfter_ = AsnTime(X509_get0_notAfter(cert.get()));
    return result;
}

std::string TestCertificate::SignBase64(const std::string& data) const {
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    size_t size = 0;
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, impl_->key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &size, reinterpret_cast<const unsigned char*>(data.data()),
                       data.size()) != 1)
        throw std::runtime_error("falha na assinatura RSA-SHA256");
    std::string signature(size, '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1)
        throw std::runtime_error("falha na assinatura RSA-SHA256");
    signature.resize(size);
    return EncodeBase64(signature);
}

}  // namespace satemu
