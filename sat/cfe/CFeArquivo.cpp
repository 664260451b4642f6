/*
 * Moves a CF-e document's whole text to and from disk and turns each failure into an ECFeErro that
 * names the file and says what to check.
 */
#include "sat/cfe/CFeArquivo.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/WholeFile.h"
#include "sat/cfe/CFeErro.h"

namespace cfe {

void GravaArquivoXml(const std::filesystem::path& arquivo, const std::string& conteudo) {
    try {
        // Only filesystem_error is translated here, with the system's message added. Any other
        // exception from the write passes through unchanged.
        platform::WriteFileAtomic(arquivo, conteudo);
    } catch (const std::filesystem::filesystem_error& falha) {
        throw ECFeErro("Não foi possível gravar o arquivo \"" + arquivo.string() +
                       "\": verifique se a pasta existe e se há permissão de escrita (" +
                       falha.code().message() + ")");
    }
}

std::string LeArquivoXml(const std::filesystem::path& arquivo) {
    std::string conteudo;
    const platform::ReadFault falha = platform::ReadWholeFile(arquivo, conteudo);
    // CannotOpen and ReadFailed get separate messages. Any other fault value returns the text that
    // was read.
    if (falha == platform::ReadFault::CannotOpen)
        throw ECFeErro("Não foi possível ler o arquivo \"" + arquivo.string() +
                       "\": verifique se ele existe e se há permissão de leitura");
    if (falha == platform::ReadFault::ReadFailed)
        throw ECFeErro("Erro ao ler o arquivo \"" + arquivo.string() + "\"");
    return conteudo;
}

}  // namespace cfe
