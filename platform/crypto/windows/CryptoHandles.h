#pragma once
// Owners of the CryptoAPI handles used by the crypto twins: a provider context for ephemeral keys,
// a key, a hash and a certificate context.

#include <windows.h>
// (after windows.h, which it needs)
#include <wincrypt.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace platform::crypto::detail {

[[noreturn]] inline void Fail(const std::string& what) {
    throw std::runtime_error(what + " (erro " + std::to_string(::GetLastError()) + " do Windows)");
}

template <typename Handle, BOOL(WINAPI* Release)(Handle)>
class Owned {
  public:
    Owned() = default;
    explicit Owned(Handle h) : h_(h) {}
    ~Owned() {
        if (h_) Release(h_);
    }
    Owned(Owned&& o) noexcept : h_(std::exchange(o.h_, Handle{})) {}
    Owned& operator=(Owned&& o) noexcept {
        std::swap(h_, o.h_);
        return *this;
    }
    Handle get() const { return h_; }
    Handle* out() { return &h_; }

  private:
    Handle h_{};
};

inline BOOL WINAPI ReleaseProvider(HCRYPTPROV p) {
    return ::CryptReleaseContext(p, 0);
}

using Provider = Owned<HCRYPTPROV, ReleaseProvider>;
using Key = Owned<HCRYPTKEY, ::CryptDestroyKey>;
using Hash = Owned<HCRYPTHASH, ::CryptDestroyHash>;
using Certificate = Owned<PCCERT_CONTEXT, ::CertFreeCertificateContext>;

// A context for keys that live in memory only (nothing is kept in the user's key store).
inline Provider EphemeralProvider() {
    Provider p;
    if (!::CryptAcquireContextW(p.out(), nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT))
        Fail("o provedor criptografico RSA/AES do Windows nao abriu");
    return p;
}

// SHA-256 of data in the provider's context, ready to be read or signed.
inline Hash Sha256Of(const Provider& provider, const void* data, size_t size) {
    Hash h;
    if (!::CryptCreateHash(provider.get(), CALG_SHA_256, 0, 0, h.out()) ||
        !::CryptHashData(h.get(), static_cast<const BYTE*>(data), static_cast<DWORD>(size), 0))
        Fail("falha ao calcular o SHA-256");
    return h;
}

}  // namespace platform::crypto::detail
