#pragma once
// The bar-code kinds of the tag language and how their content is prepared before printing.

#include <optional>
#include <string>
#include <string_view>

namespace sat {

enum class TipoCodigoBarras {
    EAN8,
    EAN13,
    Std,
    Inter,
    Code11,
    Code39,
    Code93,
    Code128,
    Code128A,
    Code128B,
    Code128C,
    UPCA,
    UPCE,
    Codabar,
    MSI
};

// The kind a block tag name stands for ("ean13", "code128c", ...), compared lower-case.
std::optional<TipoCodigoBarras> TipoCodigoBarrasDaTag(std::string_view nomeTag);

// Digits only for the numeric kinds, EAN-13 zero-filled to 12, EAN-8 to 7, UPC-A to 11,
// interleaved 2 of 5 made even with a leading "0", Code 39 and Codabar filtered to their
// character sets, Code 128 C digits zero-filled to an even count; always cut to 255 characters.
std::string PreparaConteudoCodigoBarras(TipoCodigoBarras tipo, std::string_view conteudo);

// Code 128 data for the "{X" code-set form: "{B" for Code128/Code128B, "{A" for Code128A (unless the
// data already starts with "{"), and for Code128C "{C" followed by one byte (0-99) per digit pair.
std::string DadosCode128(TipoCodigoBarras tipo, std::string_view preparado);

}  // namespace sat
