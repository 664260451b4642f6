/*
 * Implements the shared text helpers. Paths and UTF-8 text convert by copying bytes through
 * std::u8string. Numbers are zero-padded with the sign kept in front.
 */
#include "sat/device/SATTexto.h"

#include "platform/core/Text.h"

namespace sat {

std::string ComDelimitador(const std::string& pasta) {
    // Either slash counts as a delimiter on every platform, so "C:/dados/" gains no second
    // separator.
    if (pasta.empty() || pasta.back() == '/' || pasta.back() == '\\') return pasta;
    return pasta + static_cast<char>(std::filesystem::path::preferred_separator);
}

std::filesystem::path TextoParaCaminho(const std::string& texto) {
    // The byte-for-byte copy into a u8string makes the path read the text as UTF-8 rather than in
    // the narrow locale encoding.
    return std::filesystem::path(std::u8string(texto.begin(), texto.end()));
}

std::string CaminhoParaTexto(const std::filesystem::path& caminho) {
    const std::u8string texto = caminho.u8string();
    return std::string(texto.begin(), texto.end());
}

std::string ZerosAEsquerda(long long numero, int digitos) {
    const std::string texto = std::to_string(numero);
    // A negative digit count acts as 0, leaving the number unpadded. ZerosAEsquerda(-42, 5) pads
    // "42" to 4 digits, giving "-0042".
    const auto largura = static_cast<std::size_t>(digitos > 0 ? digitos : 0);
    if (numero >= 0) return platform::PadLeftZeros(texto, largura);
    // The sign goes before the zeros and counts in the width, as printf's "%0*lld" had it.
    return "-" + platform::PadLeftZeros(std::string_view(texto).substr(1), largura > 0 ? largura - 1 : 0);
}

}  // namespace sat
