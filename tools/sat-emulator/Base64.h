// Base64 (RFC 4648 alphabet, no line breaks) for the answers and the signatures.
#pragma once

#include <string>
#include <string_view>

namespace satemu {

std::string EncodeBase64(std::string_view bytes);

}  // namespace satemu
