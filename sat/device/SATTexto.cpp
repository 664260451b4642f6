#include "sat/device/SATTexto.h"

#include <cstdio>

namespace sat {

std::string Aparar(std::string_view texto) {
    const auto primeiro = texto.find_first_not_of(" \t\r\n");
    if (primeiro == std::string_view::npos) return {};
    const auto ultimo = texto.find_last_not_of(" \t\r\n");
    return std::string(texto.substr(primeiro, ultimo - primeiro + 1));
}

std::string SomenteDigitos(std::string_view texto) {
    std::string digitos;
    for (char c : texto) {
        if (c >= '0' && c <= '9') digitos += c;
    }
    return digitos;
}

std::string ComDelimitador(const std::string& pasta) {
    if (pasta.empty() || pasta.back() == '/' || pasta.back() == '\\') return pasta;
    return pasta + static_cast<char>(std::filesystem::path::preferred_separator);
}

std::filesystem::path TextoParaCaminho(const std::string& texto) {
    return std::filesystem::path(std::u8string(texto.begin(), texto.end()));
}

std::string CaminhoParaTexto(const std::filesystem::path& caminho) {
    const std::u8string texto = caminho.u8string();
    return std::string(texto.begin(), texto.end());
}

std::string ZerosAEsquerda(long long numero, int digitos) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%0*lld", digitos, numero);
    return texto;
}

}  // namespace sat
