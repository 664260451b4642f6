#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"

namespace ui {
class UserInterface;
}

// The free routines of the suite's utility unit that need no database (the
// database routines live in data/modules, the context in data/recordset). Texts are UTF-8;
// "character" means one Unicode code point, as one character of the Windows
// programs that share the files and the digests.
namespace util {

// --- Text ---

// The suite's SomenteDigitos is platform::DigitsOnly, and its trimming platform::Trim.
// `text` without leading and trailing blanks and control characters, with "0"
// in front up to `width` characters; never cut. An empty text gives `width` zeros.
std::string CompletaZeros(std::string_view text, int width);
// Every character equal to the one-character text `oldChar` replaced by
// `newText` (may be empty or longer). An `oldChar` that is not exactly one
// character matches nothing.
std::string SubstituiCaractere(std::string_view text, std::string_view oldChar, std::string_view newText);
// The reversible scrambler: each character's code cut to its low 8 bits,
// exclusive-or `key`. Applied twice with the same key it restores any text
// whose characters are all below 256.
std::string CodificaTexto(std::string_view text, unsigned char key);
// Blanks up to `width` characters: in front when `side` is 0, behind otherwise. Never cut.
std::string CompletaEspacos(std::string_view text, int side, int width);
// Exactly `n` characters: the first `n` of `text`, padded with "?" when shorter.
std::string AjustaTamanho(std::string_view text, int n);
// The caption without its "&" characters, its first character (unless "&")
// kept twice at the front, as the suite's callers expect and drop again.
std::string RemoveAtalho(std::string_view caption);
// The n-th field (from 1) of a "/"-separated text as an integer; past the last
// field, the last; n below 1 gives the first. Throws std::invalid_argument
// when that field is not a whole number.
int CampoSeparadoPorBarra(int n, std::string_view text);
// True when `code` has 13 digits and the last is the EAN-13 check digit of the first 12.
bool GTINValido(std::string_view code);

// --- Numbers ---

// "P": (100 + percent) / 100 (mark-up); "N": (100 - percent) / 100 (margin).
// Any other kind throws std::invalid_argument.
double FatorPercentual(std::string_view kind, double percent);
// `value` cut (not rounded) to `decimals` places through its general text form
// (rtl::FloatToStr), then read back and rounded to the four places of the
// currency: 2.678 -> 2.67, -1.239 -> -1.23. Magnitudes below 0.00001 give 0;
// values beyond the currency's range throw std::out_of_range.
rtl::Currency TruncaValor(int decimals, double value);
// `value` with the mask "0." + `decimals` zeros, blanks in front up to `width`.
std::string FormataValorAlinhado(int width, int decimals, double value);
// A totalizer reading: "0.000", zeros in front up to 9 characters, then the
// first 2 characters, ".", and the next 7 ("01.234,567").
std::string FormataEncerrante(double value);

// --- Dates ---

// Today, no time part.
rtl::TDateTime DataAtual();
// The time of day now, as a fraction of a day (below 1).
rtl::TDateTime HoraAtual();
// Same year, month and time of day; day 1.
rtl::TDateTime PrimeiroDiaMes(rtl::TDateTime value);
// Same year, month and time of day; the month's last day.
rtl::TDateTime UltimoDiaMes(rtl::TDateTime value);
// Whether the year of `value` is a leap year.
bool AnoBissexto(rtl::TDateTime value);

// --- Digests ---

// MD5 of the text's characters as 7-bit ASCII, one byte per character, every
// character of code 128 or more as "?"; 32 upper-case hexadecimal digits.
std::string MD5Texto(std::string_view text);
// MD5 of the file's bytes, 32 upper-case hexadecimal digits. Throws
// std::runtime_error naming the file when it cannot be read.
std::string MD5Arquivo(const std::filesystem::path& file);

// --- Program ---

// The program's version as four numbers joined by "." ("0.1.0.0").
std::string VersaoArquivo();
// Yes/No question titled "Confirmação" through `ui`;
// true exactly when Yes is chosen.
bool Confirma(ui::UserInterface& ui, const std::string& message);

}  // namespace util
