/*
 * Hashes data in one EVP_Digest call into a 32-byte string. It throws when the call fails or
 * reports any other length.
 */
#include "platform/crypto/Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace platform::crypto {

std::string Sha256(std::string_view data) {
    std::string digest(32, '\0');
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), reinterpret_cast<unsigned char*>(digest.data()), &size,
                   EVP_sha256(), nullptr) != 1 ||
        size != digest.size())
        throw std::runtime_error("falha ao calcular o SHA-256");
    return digest;
}

}  // namespace platform::crypto
