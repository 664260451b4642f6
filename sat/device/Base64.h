#pragma once

#include <string>
#include <string_view>

namespace sat {

// RFC 4648 Base64 (standard alphabet, "=" padding) for the documents and logs
// that the device returns inside its answers.
std::string CodificarBase64(std::string_view bytes);

// Line breaks and blanks between groups are skipped; missing padding is
// accepted. Any other character outside the alphabet raises EFiscalSATErro.
std::string DecodificarBase64(std::string_view texto);

}  // namespace sat
