/*
 * Computes SHA-256 in a fresh ephemeral provider on each call and reads the hash value into a
 * 32-byte string. It throws through Fail when the read fails or returns any other size.
 */
#include "platform/crypto/Sha256.h"

#include "platform/crypto/windows/CryptoHandles.h"

namespace platform::crypto {

std::string Sha256(std::string_view data) {
    const detail::Provider provider = detail::EphemeralProvider();
    const detail::Hash hash = detail::Sha256Of(provider, data.data(), data.size());
    std::string digest(32, '\0');
    DWORD size = static_cast<DWORD>(digest.size());
    if (!::CryptGetHashParam(hash.get(), HP_HASHVAL, reinterpret_cast<BYTE*>(digest.data()), &size, 0) ||
        size != 32)
        detail::Fail("falha ao calcular o SHA-256");
    return digest;
}

}  // namespace platform::crypto
