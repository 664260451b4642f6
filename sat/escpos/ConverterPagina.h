#pragma once
// The receipt's UTF-8 text in a printer's single-byte code page, one byte per character: the
// receipt lays out its lines by character count, so a character the page lacks must not grow
// into several ("€" as "EUR" would push a full line past the paper's width and wrap it).

#include <string>
#include <string_view>

#include "platform/core/CodePage.h"

namespace sat {

// Each character the page holds becomes its byte there; one it lacks becomes its base letter
// (À-Ä to A, Ç to C and so on, as the CF-e value filter does) or else "?"; a malformed UTF-8
// byte becomes "?".
std::string ConverterParaPagina(std::string_view utf8, platform::CodePage pagina);

}  // namespace sat
