#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/Text.h"

// Small text and path helpers shared by the SAT component's files.
namespace sat {

// The place of `texto`, trimmed and in any letter case, among the device's words `nomes`; 0 when
// it is none of them, so that a word this program does not know reads as the list's first value.
template <std::size_t N>
std::size_t IndiceDoNome(const std::array<const char*, N>& nomes, std::string_view texto) {
    const std::string_view procurado = platform::Trim(texto);
    for (std::size_t i = 0; i < N; ++i) {
        if (platform::EqualsNoCase(procurado, nomes[i])) return i;
    }
    return 0;
}

// `pasta` ending in a path delimiter ("/" or "\" kept when already there,
// else the platform's own is added). Empty stays empty.
std::string ComDelimitador(const std::string& pasta);

// UTF-8 text <-> filesystem path, the same on every platform.
std::filesystem::path TextoParaCaminho(const std::string& texto);
std::string CaminhoParaTexto(const std::filesystem::path& caminho);

// `numero` zero-filled on the left to at least `digitos` digits.
std::string ZerosAEsquerda(long long numero, int digitos);

}  // namespace sat
