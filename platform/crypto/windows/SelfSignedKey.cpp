/*
 * Implements SelfSignedKey over CryptoAPI. Each object owns its own ephemeral provider, the RSA
 * key generated or imported into it, and the certificate context. The key text is CryptoAPI's
 * PRIVATEKEYBLOB inside PEM lines under its own label, not an OpenSSL key, while certificates use
 * ordinary PEM and DER. Create encodes the subject by hand and has the system build and sign the
 * certificate. Load decodes both texts and checks the certificate's public key against the key's.
 * SignSha256 hashes and signs inside the same provider.
 */
#include "platform/crypto/SelfSignedKey.h"

#include "platform/core/windows/WideText.h"
#include "platform/crypto/windows/CryptoHandles.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace platform::crypto {

using namespace detail;

namespace {

constexpr const char* kKeyLabel = "PRIVATEKEYBLOB";  // CryptoAPI's own form of an RSA key pair
constexpr const char* kCertificateLabel = "CERTIFICATE";

// Bytes as the PEM text of the label: Base64 in lines of 64 between the BEGIN and END lines.
std::string Pem(const std::string& label, const std::vector<BYTE>& bytes) {
    DWORD size = 0;
    const DWORD flags = CRYPT_STRING_BASE64;
    // The first call, with a null buffer, reports the size needed. The second call writes the
    // text.
    if (!::CryptBinaryToStringA(bytes.data(), static_cast<DWORD>(bytes.size()), flags, nullptr, &size))
        Fail("falha ao codificar " + label + " em Base64");
    std::string base64(size, '\0');
    if (!::CryptBinaryToStringA(bytes.data(), static_cast<DWORD>(bytes.size()), flags, base64.data(), &size))
        Fail("falha ao codificar " + label + " em Base64");
    // On the second call, size counts the characters without the terminating null, one fewer than
    // the first call reported, so resize drops that null.
    base64.resize(size);
    // CryptoAPI breaks Base64 lines with CR LF. Removing the CRs leaves LF-only lines.
    std::erase(base64, '\r');
    // Makes sure the END line starts on a line of its own.
    if (!base64.empty() && base64.back() != '\n') base64 += '\n';
    return "-----BEGIN " + label + "-----\n" + base64 + "-----END " + label + "-----\n";
}

// The bytes of the PEM text of the label; empty when it is not there or not Base64.
std::vector<BYTE> FromPem(std::string_view text, const std::string& label) {
    // Finds the first BEGIN line and the first END line after it, and ignores any text around
    // them.
    const std::string begin = "-----BEGIN " + label + "-----", end = "-----END " + label + "-----";
    const size_t b = text.find(begin);
    // When BEGIN is absent, e stays npos too, so the single test below covers both missing
    // markers.
    const size_t e = b == std::string_view::npos ? b : text.find(end, b);
    if (e == std::string_view::npos) return {};
    const std::string_view body = text.substr(b + begin.size(), e - b - begin.size());
    DWORD size = 0;
    // Decoding takes the same two passes: the size first, then the bytes. Either failure gives an
    // empty result.
    if (!::CryptStringToBinaryA(body.data(), static_cast<DWORD>(body.size()), CRYPT_STRING_BASE64, nullptr,
                                &size, nullptr, nullptr))
        return {};
    std::vector<BYTE> out(size);
    if (!::CryptStringToBinaryA(body.data(), static_cast<DWORD>(body.size()), CRYPT_STRING_BASE64, out.data(),
                                &size, nullptr, nullptr))
        return {};
    out.resize(size);
    return out;
}

// Exports with no wrapping key (0), so a PRIVATEKEYBLOB comes out in the clear. Any failure gives
// an empty result, for example for a key that was not made exportable.
std::vector<BYTE> Export(HCRYPTKEY key, DWORD type) {
    DWORD size = 0;
    if (!::CryptExportKey(key, 0, type, 0, nullptr, &size)) return {};
    std::vector<BYTE> out(size);
    if (!::CryptExportKey(key, 0, type, 0, out.data(), &size)) return {};
    out.resize(size);
    return out;
}

// Formats the FILETIME, which is in UTC, as fourteen zero-padded digits. For example, month 3 and
// day 7 appear as 0307.
std::string Stamp(const FILETIME& time) {
    SYSTEMTIME st{};
    if (!::FileTimeToSystemTime(&time, &st)) return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04u%02u%02u%02u%02u%02u", st.wYear, st.wMonth, st.wDay, st.wHour,
                  st.wMinute, st.wSecond);
    return buf;
}

// Moves now by whole hours in 100-ns ticks.
SYSTEMTIME HoursFromNow(long long hours) {
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t{};
    t.LowPart = now.dwLowDateTime;
    t.HighPart = now.dwHighDateTime;
    // For example, -1 hour gives -36,000,000,000 ticks. Cast to unsigned, that value wraps, so the
    // addition subtracts one hour.
    t.QuadPart += static_cast<ULONGLONG>(hours * 3600LL * 10000000LL);  // FILETIME counts 100 ns
    const FILETIME then{t.LowPart, t.HighPart};
    SYSTEMTIME st{};
    ::FileTimeToSystemTime(&then, &st);
    return st;
}

}  // namespace

struct SelfSignedKey::Impl {
    // Members are destroyed in reverse order, so the key and the certificate go before the
    // provider the key lives in.
    Provider provider;
    Key key;
    Certificate cert;
};

SelfSignedKey::SelfSignedKey(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SelfSignedKey::~SelfSignedKey() = default;
SelfSignedKey::SelfSignedKey(SelfSignedKey&&) noexcept = default;
SelfSignedKey& SelfSignedKey::operator=(SelfSignedKey&&) noexcept = default;

SelfSignedKey SelfSignedKey::Create(const std::string& organization, const std::string& commonName,
                                    int days) {
    auto impl = std::make_unique<Impl>();
    impl->provider = EphemeralProvider();
    // The 2048 in the upper 16 bits of the flags is the key length. CRYPT_EXPORTABLE lets KeyText
    // export the private blob later. AT_SIGNATURE is also the key spec that SignSha256 signs with.
    if (!::CryptGenKey(impl->provider.get(), AT_SIGNATURE, (2048u << 16) | CRYPT_EXPORTABLE, impl->key.out()))
        Fail("falha ao criar o certificado: geracao da chave RSA");
    // The subject encoded from its parts, one attribute per RDN as OpenSSL writes it. CryptoAPI takes
    // a UTF8String value as wide characters and writes it as UTF-8.
    std::string country = "BR";
    // The attributes point into country, org and cn, so these strings must live until the encoding
    // below. The sizes are in bytes, so 5 wide characters give 10.
    std::wstring org = platform::windows::Wide(organization), cn = platform::windows::Wide(commonName);
    CERT_RDN_ATTR attributes[] = {
        {const_cast<char*>(szOID_COUNTRY_NAME),
         CERT_RDN_PRINTABLE_STRING,
         {static_cast<DWORD>(country.size()), reinterpret_cast<BYTE*>(country.data())}},
        {const_cast<char*>(szOID_ORGANIZATION_NAME),
         CERT_RDN_UTF8_STRING,
         {static_cast<DWORD>(org.size() * sizeof(wchar_t)), reinterpret_cast<BYTE*>(org.data())}},
        {const_cast<char*>(szOID_COMMON_NAME),
         CERT_RDN_UTF8_STRING,
         {static_cast<DWORD>(cn.size() * sizeof(wchar_t)), reinterpret_cast<BYTE*>(cn.data())}}};
    // Three RDNs of one attribute each, in the order C, O, CN.
    CERT_RDN rdns[] = {{1, &attributes[0]}, {1, &attributes[1]}, {1, &attributes[2]}};
    CERT_NAME_INFO info{3, rdns};
    BYTE* encoded = nullptr;
    DWORD size = 0;
    // ALLOC_FLAG makes CryptoAPI allocate the encoding. It is copied into name and freed at once,
    // so no failure path below has to release it.
    if (!::CryptEncodeObjectEx(X509_ASN_ENCODING, X509_NAME, &info, CRYPT_ENCODE_ALLOC_FLAG, nullptr,
                               &encoded, &size))
        Fail("falha ao criar o certificado: nome do titular");
    const std::vector<BYTE> name(encoded, encoded + size);
    ::LocalFree(encoded);
    CERT_NAME_BLOB nameBlob{size, const_cast<BYTE*>(name.data())};
    CRYPT_ALGORITHM_IDENTIFIER algorithm{const_cast<char*>(szOID_RSA_SHA256RSA), {0, nullptr}};
    // For example, days = 30 puts the end 720 hours ahead. The start is one hour back.
    SYSTEMTIME start = HoursFromNow(-1), end = HoursFromNow(24LL * days);
    // The key lives in this context only: the certificate carries no pointer to a key store.
    impl->cert = Certificate(::CertCreateSelfSignCertificate(impl->provider.get(), &nameBlob,
                                                             CERT_CREATE_SELFSIGN_NO_KEY_INFO, nullptr,
                                                             &algorithm, &start, &end, nullptr));
    // A null context means creation or signing failed. Fail reports the system's error code.
    if (!impl->cert.get()) Fail("falha ao criar o certificado: assinatura do certificado");
    return SelfSignedKey(std::move(impl));
}

std::optional<SelfSignedKey> SelfSignedKey::Load(std::string_view keyText, std::string_view certificatePem) {
    // Both texts are decoded before any provider is acquired.
    const std::vector<BYTE> blob = FromPem(keyText, kKeyLabel);
    const std::vector<BYTE> der = FromPem(certificatePem, kCertificateLabel);
    // Either text being empty, missing its label, or holding bad Base64 gives nullopt.
    if (blob.empty() || der.empty()) return std::nullopt;
    auto impl = std::make_unique<Impl>();
    // EphemeralProvider throws when the provider cannot open. That is the one failure here that
    // does not become nullopt.
    impl->provider = EphemeralProvider();
    // The key is imported as exportable so that KeyText also works on a loaded key.
    if (!::CryptImportKey(impl->provider.get(), blob.data(), static_cast<DWORD>(blob.size()), 0,
                          CRYPT_EXPORTABLE, impl->key.out()))
        return std::nullopt;
    impl->cert = Certificate(
        ::CertCreateCertificateContext(X509_ASN_ENCODING, der.data(), static_cast<DWORD>(der.size())));
    if (!impl->cert.get()) return std::nullopt;
    // The certificate is the key's when their public halves are the same (past the blob headers,
    // which name the key's use).
    Key certificateKey;
    // Turns the certificate's SubjectPublicKeyInfo into a key handle whose public blob can be
    // compared with the private key's.
    if (!::CryptImportPublicKeyInfo(impl->provider.get(), X509_ASN_ENCODING,
                                    &impl->cert.get()->pCertInfo->SubjectPublicKeyInfo, certificateKey.out()))
        return std::nullopt;
    const std::vector<BYTE> mine = Export(impl->key.get(), PUBLICKEYBLOB);
    const std::vector<BYTE> theirs = Export(certificateKey.get(), PUBLICKEYBLOB);
    // A blob no longer than its header counts as a mismatch, so two empty exports never compare
    // equal.
    if (mine.size() <= sizeof(BLOBHEADER) || mine.size() != theirs.size() ||
        !std::equal(mine.begin() + sizeof(BLOBHEADER), mine.end(), theirs.begin() + sizeof(BLOBHEADER)))
        return std::nullopt;
    return SelfSignedKey(std::move(impl));
}

std::string SelfSignedKey::KeyText() const {
    // Fail throws if the key cannot be exported in the clear.
    const std::vector<BYTE> blob = Export(impl_->key.get(), PRIVATEKEYBLOB);
    if (blob.empty()) Fail("falha ao exportar a chave");
    return Pem(kKeyLabel, blob);
}

std::string SelfSignedKey::CertificatePem() const {
    const CERT_CONTEXT* c = impl_->cert.get();
    return Pem(kCertificateLabel, std::vector<BYTE>(c->pbCertEncoded, c->pbCertEncoded + c->cbCertEncoded));
}

std::string SelfSignedKey::CertificateDer() const {
    const CERT_CONTEXT* c = impl_->cert.get();
    // Copies the certificate's DER bytes as they are stored in the context.
    return std::string(reinterpret_cast<const char*>(c->pbCertEncoded), c->cbCertEncoded);
}

std::string SelfSignedKey::NotBefore() const {
    return Stamp(impl_->cert.get()->pCertInfo->NotBefore);
}

std::string SelfSignedKey::NotAfter() const {
    return Stamp(impl_->cert.get()->pCertInfo->NotAfter);
}

bool SelfSignedKey::Expired() const {
    // With a null time, the check uses now. It returns -1 before NotBefore, 0 within the validity
    // period, and 1 after NotAfter, and only 1 counts as expired.
    return ::CertVerifyTimeValidity(nullptr, impl_->cert.get()->pCertInfo) > 0;
}

std::string SelfSignedKey::SignSha256(std::string_view data) const {
    // The hash is made in the provider that holds the key, which CryptSignHashW needs in order to
    // find the AT_SIGNATURE key.
    const Hash hash = Sha256Of(impl_->provider, data.data(), data.size());
    DWORD size = 0;
    // Signing takes two passes with no description: the first reports the size, the second writes
    // the signature.
    if (!::CryptSignHashW(hash.get(), AT_SIGNATURE, nullptr, 0, nullptr, &size))
        Fail("falha na assinatura RSA-SHA256");
    std::string signature(size, '\0');
    if (!::CryptSignHashW(hash.get(), AT_SIGNATURE, nullptr, 0, reinterpret_cast<BYTE*>(signature.data()),
                          &size))
        Fail("falha na assinatura RSA-SHA256");
    signature.resize(size);
    // CryptoAPI gives the least significant byte first.
    std::reverse(signature.begin(), signature.end());
    return signature;
}

}  // namespace platform::crypto
