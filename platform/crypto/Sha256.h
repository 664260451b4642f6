#pragma once
// SHA-256 through the system's cryptography (OpenSSL on POSIX, CryptoAPI on Windows).

#include <string>
#include <string_view>

namespace platform::crypto {

// The 32 bytes of the digest. Throws std::runtime_error when the system cannot compute it.
std::string Sha256(std::string_view data);

}  // namespace platform::crypto
