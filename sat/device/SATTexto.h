#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Small text and path helpers shared by the SAT component's files.
namespace sat {

// platform::Trim and platform::DigitsOnly as whole texts (blanks and control characters go).
std::string Aparar(std::string_view texto);
std::string SomenteDigitos(std::string_view texto);

// `pasta` ending in a path delimiter ("/" or "\" kept when already there,
// else the platform's own is added). Empty stays empty.
std::string ComDelimitador(const std::string& pasta);

// UTF-8 text <-> filesystem path, the same on every platform.
std::filesystem::path TextoParaCaminho(const std::string& texto);
std::string CaminhoParaTexto(const std::filesystem::path& caminho);

// `numero` zero-filled on the left to at least `digitos` digits.
std::string ZerosAEsquerda(long long numero, int digitos);

}  // namespace sat
