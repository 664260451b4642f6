/*
 * Loads the emulated device's key and self-signed certificate from the state folder, or makes and
 * stores a new pair, then signs data with that key. LoadOrCreate keeps the last pair in a
 * process-wide cache guarded by a mutex. Each TestCertificate shares the cached key, so an
 * instance stays usable after the cache moves on to another pair.
 */
#include "tools/sat-emulator/TestCertificate.h"

#include "tools/sat-emulator/Base64.h"
#include "tools/sat-emulator/StateFolder.h"

#include "platform/crypto/SelfSignedKey.h"

#include <mutex>
#include <stdexcept>

namespace satemu {

// The validity strings are copied from the key once, at construction.
TestCertificate::TestCertificate(std::shared_ptr<const platform::crypto::SelfSignedKey> key)
    : key_(std::move(key)), notBefore_(key_->NotBefore()), notAfter_(key_->NotAfter()) {}

TestCertificate TestCertificate::LoadOrCreate(const std::filesystem::path& folder,
                                              const std::string& serialNumber, bool& created) {
    using platform::crypto::SelfSignedKey;
    created = false;
    // A missing file reads as empty text.
    std::string keyText = ReadWholeFile(folder / kKeyFile).value_or("");
    std::string certPem = ReadWholeFile(folder / kCertificateFile).value_or("");
    // The last pair read is kept for the life of the process: a key read again sets up its RSA
    // blinding again, which costs more than the signature itself.
    static std::mutex cacheMutex;
    static struct {
        std::string keyText, certPem;
        std::shared_ptr<const SelfSignedKey> key;
    } cache;
    std::lock_guard guard(cacheMutex);
    // The cached key is reused only when both file texts match the cached ones exactly and it has
    // not expired; any edit to either file forces a reload.
    if (!cache.key || keyText != cache.keyText || certPem != cache.certPem || cache.key->Expired()) {
        std::optional<SelfSignedKey> loaded = SelfSignedKey::Load(keyText, certPem);
        // A pair that does not load, or has expired, is replaced rather than repaired.
        if (!loaded || loaded->Expired()) {
            // Five years, named after the device's serial number.
            loaded = SelfSignedKey::Create("SAT EMULADOR TESTE", "EMULADOR SAT " + serialNumber, 5 * 365);
            keyText = loaded->KeyText();
            certPem = loaded->CertificatePem();
            // The key is written owner-only and the certificate with the default mode. When either
            // write fails, the exception leaves the cache unchanged and created stays false.
            if (!WriteFileAtomically(folder / kKeyFile, keyText, true) ||
                !WriteFileAtomically(folder / kCertificateFile, certPem))
                throw std::runtime_error("nao foi possivel gravar o certificado de teste em " +
                                         folder.string());
            // created becomes true only when a new pair was made and stored.
            created = true;
        }
        cache.key = std::make_shared<const SelfSignedKey>(std::move(*loaded));
        cache.keyText = std::move(keyText);
        cache.certPem = std::move(certPem);
    }
    // The returned object shares the cached key instead of loading its own.
    return TestCertificate(cache.key);
}

std::string TestCertificate::CertificateDer() const {
    return key_->CertificateDer();
}

// The signature bytes from the key are returned as Base64 text.
std::string TestCertificate::SignBase64(const std::string& data) const {
    return EncodeBase64(key_->SignSha256(data));
}

}  // namespace satemu
