#pragma once

#include <string>
#include <string_view>

// Conversions between the program's UTF-8 text and the single-byte code pages
// of the files, printers and peers it talks to. Nothing is ever dropped
// silently: a character a page lacks becomes its transliteration or "?".
namespace platform {

enum class CodePage { Utf8, Cp437, Cp850, Cp852, Cp860, Cp1252 };

// UTF-8 to `page`. Characters the page lacks are transliterated ("€" -> "EUR"
// in CP437) or become "?"; malformed UTF-8 bytes become "?" one each.
std::string FromUtf8(std::string_view utf8, CodePage page);

// `bytes` in `page` to UTF-8. The five bytes that Windows-1252 leaves
// undefined map to the control characters of the same number, as Windows does,
// so that every byte survives a round trip. For CodePage::Utf8 malformed
// bytes become U+FFFD.
std::string ToUtf8(std::string_view bytes, CodePage page);

// The name of the page as iconv and Firebird know it ("CP1252", "UTF-8").
const char* CodePageName(CodePage page);

}  // namespace platform
