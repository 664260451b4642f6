/*
 * Finds and reads sat-rede.ini. ArquivoConfigRede picks the path, and LeConfigRede checks that the
 * file exists, reads the [HUB] keys, splits the URL with SeparaUrl, checks the terminal number and
 * falls back to the default time limit. A missing or invalid required value throws
 * std::runtime_error naming the file.
 */
#include "tools/sat-rede/ConfigRede.h"

#include <cstdlib>
#include <stdexcept>

#include "data/settings/IniFile.h"
#include "platform/dynlib/LibraryPath.h"

namespace satrede {

namespace {

// "scheme://host:port/path" split at the first "/" after the host.
void SeparaUrl(const std::string& url, ConfigRede& c) {
    const auto esquema = url.find("://");
    if (esquema == std::string::npos ||
        (url.compare(0, esquema, "http") != 0 && url.compare(0, esquema, "https") != 0))
        throw std::runtime_error("URL do hub inválida em " + c.arquivo.string() + ": \"" + url +
                                 "\"; use http://ENDERECO:PORTA ou https://ENDERECO:PORTA");
    const auto caminho = url.find('/', esquema + 3);
    c.esquemaHostPorta = url.substr(0, caminho);
    if (caminho != std::string::npos && caminho + 1 < url.size()) {
        c.base = url.substr(caminho);
        while (c.base.size() > 1 && c.base.back() == '/') c.base.pop_back();
    }
}

}  // namespace

std::filesystem::path ArquivoConfigRede() {
    // An empty SAT_REDE_INI counts as unset.
    if (const char* ini = std::getenv("SAT_REDE_INI"); ini != nullptr && *ini != '\0') return ini;
    // Takes the folder of the loaded library that contains this very function.
    return platform::LibraryPathOf(reinterpret_cast<const void*>(&ArquivoConfigRede)).parent_path() /
           "sat-rede.ini";
}

ConfigRede LeConfigRede(const std::filesystem::path& arquivo) {
    if (!std::filesystem::exists(arquivo))
        throw std::runtime_error(
            "arquivo de configuração " + arquivo.string() +
            " não encontrado; crie-o com [HUB] URL= e CAIXA= ou aponte SAT_REDE_INI para ele");
    const settings::IniFile ini(arquivo);
    ConfigRede c;
    c.arquivo = arquivo;
    const std::string url = ini.ReadString("HUB", "URL", "");
    if (url.empty()) throw std::runtime_error("[HUB] URL ausente em " + arquivo.string());
    SeparaUrl(url, c);
    c.caixa = ini.ReadInteger("HUB", "CAIXA", -1);
    // A missing CAIXA reads as -1 and so fails this check along with 999 and above.
    if (c.caixa < 0 || c.caixa > 998)
        throw std::runtime_error("[HUB] CAIXA ausente ou fora de 0 a 998 em " + arquivo.string());
    c.token = ini.ReadString("HUB", "TOKEN", "");
    c.tempoLimiteSegundos = ini.ReadInteger("HUB", "TEMPO_LIMITE", 60);
    // Zero or a negative value falls back to the same 60 seconds as a missing key.
    if (c.tempoLimiteSegundos < 1) c.tempoLimiteSegundos = 60;
    c.certificado = ini.ReadString("HUB", "CERTIFICADO", "");
    return c;
}

}  // namespace satrede
