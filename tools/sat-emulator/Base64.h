// Base64 (RFC 4648 alphabet, no line breaks) for the answers, the state file and the signatures.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace satemu {

std::string EncodeBase64(std::string_view bytes);
// Empty optional when the text is not clean Base64.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace satemu
