#pragma once

#include <string>
#include <string_view>

// The value filter of the CF-e writers: what a rendered value goes through
// before it lands between its tags.

namespace cfe {

// 1. with `retirarAcentos`, each character taken in the Windows-1252 code page:
//    accented letters to their base letter (À-Ä A, Ç C, È-Ë E, Ì-Ï I, Ñ N,
//    Ò-Ö O, Ù-Ü U, and lower case), anything else that is neither printable
//    ASCII nor CR, LF or backspace to a blank, characters the code page lacks
//    to "?"; UTF-8 input is decoded, stray bytes are taken as Windows-1252;
// 2. & < > " ' to their entities;
// 3. with `retirarEspacos`, runs of blanks to one blank;
// 4. line breaks (CR LF, LF, CR) to ";";
// 5. trimmed.
std::string FiltraValorXml(std::string_view valor, bool retirarAcentos, bool retirarEspacos);

// Step 1 alone: the value as plain ASCII.
std::string RetiraAcentos(std::string_view valor);

}  // namespace cfe
