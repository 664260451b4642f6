/*
 * Maps tag names to bar-code kinds, cuts content down to what each kind accepts and builds the
 * code-set form of Code 128 data. Content goes through PreparaConteudoCodigoBarras first and, for
 * the Code 128 kinds, then through DadosCode128. DadosCode128 relies on prepared Code128C content
 * being an even count of digits.
 */
#include "sat/escpos/TipoCodigoBarras.h"

#include <array>
#include <utility>

namespace sat {
namespace {

// Longest prepared content kept; anything longer is cut.
constexpr std::size_t kMaxConteudo = 255;

std::string Digitos(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

std::string Filtra(std::string_view s, std::string_view permitidos) {
    std::string out;
    for (char c : s)
        if (permitidos.find(c) != std::string_view::npos) out += c;
    return out;
}

// Pads on the left only, and longer input is kept whole. Example: "123" padded to 12 gives
// "000000000123", while 14 digits stay 14.
std::string ZerosEsquerda(std::string s, std::size_t tamanho) {
    if (s.size() < tamanho) s.insert(0, tamanho - s.size(), '0');
    return s;
}

}  // namespace

std::optional<TipoCodigoBarras> TipoCodigoBarrasDaTag(std::string_view nome) {
    // Exact comparison, so names must already be lower-case; an unknown name gives nullopt.
    static constexpr std::array<std::pair<std::string_view, TipoCodigoBarras>, 15> kTags{{
        {"ean8", TipoCodigoBarras::EAN8},
        {"ean13", TipoCodigoBarras::EAN13},
        {"std", TipoCodigoBarras::Std},
        {"inter", TipoCodigoBarras::Inter},
        {"code11", TipoCodigoBarras::Code11},
        {"code39", TipoCodigoBarras::Code39},
        {"code93", TipoCodigoBarras::Code93},
        {"code128", TipoCodigoBarras::Code128},
        {"code128a", TipoCodigoBarras::Code128A},
        {"code128b", TipoCodigoBarras::Code128B},
        {"code128c", TipoCodigoBarras::Code128C},
        {"upca", TipoCodigoBarras::UPCA},
        {"upce", TipoCodigoBarras::UPCE},
        {"codabar", TipoCodigoBarras::Codabar},
        {"msi", TipoCodigoBarras::MSI},
    }};
    for (const auto& [tag, tipo] : kTags)
        if (tag == nome) return tipo;
    return std::nullopt;
}

std::string PreparaConteudoCodigoBarras(TipoCodigoBarras tipo, std::string_view conteudo) {
    std::string s;
    switch (tipo) {
        case TipoCodigoBarras::EAN13:
            // Example: "78-9123" keeps the digits 789123 and becomes "000000789123"; no check
            // digit is added here.
            s = ZerosEsquerda(Digitos(conteudo), 12);
            break;
        case TipoCodigoBarras::EAN8:
            s = ZerosEsquerda(Digitos(conteudo), 7);
            break;
        case TipoCodigoBarras::UPCA:
            s = ZerosEsquerda(Digitos(conteudo), 11);
            break;
        case TipoCodigoBarras::UPCE:
        case TipoCodigoBarras::Std:
        case TipoCodigoBarras::MSI:
            s = Digitos(conteudo);
            break;
        case TipoCodigoBarras::Inter:
            s = Digitos(conteudo);
            // Interleaved digits go in pairs, so an odd count gets a leading zero: "12345" becomes
            // "012345".
            if (s.size() % 2 != 0) s.insert(0, 1, '0');
            break;
        case TipoCodigoBarras::Code11:
            s = Filtra(conteudo, "0123456789-");
            break;
        case TipoCodigoBarras::Code39:
            s = Filtra(conteudo, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ -.$/+%*");
            break;
        case TipoCodigoBarras::Codabar:
            s = Filtra(conteudo, "0123456789-$:/.+ABCDabcd");
            break;
        case TipoCodigoBarras::Code128C:
            s = Digitos(conteudo);
            if (s.size() % 2 != 0) s.insert(0, 1, '0');
            break;
        case TipoCodigoBarras::Code93:
        case TipoCodigoBarras::Code128:
        case TipoCodigoBarras::Code128A:
        case TipoCodigoBarras::Code128B:
            // Passed through unchanged, including any "{" code-set prefix.
            s = std::string(conteudo);
            break;
    }
    // Example: 300 Code128C digits are cut to 255 and then to 254, which keeps whole pairs.
    if (s.size() > kMaxConteudo) {
        s.resize(kMaxConteudo);
        // an odd cut would split the last digit pair of the compact form
        if (tipo == TipoCodigoBarras::Code128C || tipo == TipoCodigoBarras::Inter) s.pop_back();
    }
    return s;
}

std::string DadosCode128(TipoCodigoBarras tipo, std::string_view preparado) {
    if (tipo == TipoCodigoBarras::Code128C) {
        // Each digit pair becomes one byte: "0412" gives "{C" followed by the bytes 4 and 12. The
        // loop condition drops an odd trailing digit.
        std::string out = "{C";
        for (std::size_t i = 0; i + 1 < preparado.size(); i += 2)
            out += static_cast<char>((preparado[i] - '0') * 10 + (preparado[i + 1] - '0'));
        return out;
    }
    // Data that already starts with "{" is taken as carrying its own code set and is returned
    // unchanged.
    if (!preparado.empty() && preparado.front() == '{') return std::string(preparado);
    return (tipo == TipoCodigoBarras::Code128A ? "{A" : "{B") + std::string(preparado);
}

}  // namespace sat
