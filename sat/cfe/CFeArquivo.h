#pragma once

#include <filesystem>
#include <string>

// Whole-file reads and writes of the CF-e documents, byte for byte.

namespace cfe {

// Creates or replaces the file with exactly these bytes; throws ECFeErro
// naming the file when it cannot be written.
void GravaArquivoXml(const std::filesystem::path& arquivo, const std::string& conteudo);
// The file's bytes; throws ECFeErro naming the file when it cannot be read.
std::string LeArquivoXml(const std::filesystem::path& arquivo);

}  // namespace cfe
