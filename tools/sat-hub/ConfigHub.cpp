/*
 * Reads the hub's INI file into a ConfigHub, checking each value as it goes. The first problem
 * throws std::runtime_error naming the key and the file. Defaults come from a default-constructed
 * ConfigHub. On non-Windows systems the file's permissions are checked first, because it holds the
 * activation code.
 */
#include "tools/sat-hub/ConfigHub.h"

#include <stdexcept>

#include "data/settings/IniFile.h"

namespace sathub {

namespace {

void ConfereSigilo(const std::filesystem::path& arquivo) {
#ifndef _WIN32
    using std::filesystem::perms;
    const perms p = std::filesystem::status(arquivo).permissions();
    // Any read, write or execute bit for group or others rejects the file; owner-only modes such
    // as 600 or 700 pass.
    if ((p & (perms::group_all | perms::others_all)) != perms::none)
        throw std::runtime_error(arquivo.string() +
                                 " guarda o código de ativação e pode ser lido por outros usuários; "
                                 "rode: chmod 600 " +
                                 arquivo.string());
#else
    (void)arquivo;
#endif
}

int Inteiro(const settings::IniFile& ini, const char* chave, int padrao, int minimo, int maximo) {
    // The default is used when the key is absent and goes through the same range check.
    const int v = ini.ReadInteger("HUB", chave, padrao);
    if (v < minimo || v > maximo)
        throw std::runtime_error(std::string("[HUB] ") + chave + " fora de " + std::to_string(minimo) +
                                 " a " + std::to_string(maximo) + " em " + ini.Path().string());
    return v;
}

}  // namespace

ConfigHub LeConfigHub(const std::filesystem::path& arquivo) {
    if (!std::filesystem::exists(arquivo))
        throw std::runtime_error("arquivo de configuração " + arquivo.string() + " não encontrado");
    // Permissions are checked before any content is read.
    ConfereSigilo(arquivo);
    const settings::IniFile ini(arquivo);
    ConfigHub c;
    c.arquivo = arquivo;
    c.endereco = ini.ReadString("HUB", "ENDERECO", c.endereco);
    c.porta = Inteiro(ini, "PORTA", c.porta, 0, 65535);
    c.biblioteca = ini.ReadString("HUB", "BIBLIOTECA", "");
    if (c.biblioteca.empty())
        throw std::runtime_error("[HUB] BIBLIOTECA ausente em " + arquivo.string() +
                                 "; informe o caminho da biblioteca do fabricante do SAT");
    const std::string convencao = ini.ReadString("HUB", "CONVENCAO", "stdcall");
    if (convencao != "stdcall" && convencao != "cdecl")
        throw std::runtime_error("[HUB] CONVENCAO deve ser stdcall ou cdecl em " + arquivo.string());
    // Any other value was already rejected, so false here means stdcall.
    c.cdecl = convencao == "cdecl";
    c.codigoAtivacao = ini.ReadString("HUB", "CODIGO_ATIVACAO", "");
    if (c.codigoAtivacao.empty())
        throw std::runtime_error("[HUB] CODIGO_ATIVACAO ausente em " + arquivo.string());
    c.clientes = ini.ReadString("HUB", "CLIENTES", c.clientes);
    c.filaMaxima = Inteiro(ini, "FILA_MAXIMA", c.filaMaxima, 0, 1000);
    // The bounds are 1024 bytes and 64 << 20 = 67108864 bytes (64 MiB).
    c.tamanhoMaximo = static_cast<std::size_t>(
        Inteiro(ini, "TAMANHO_MAXIMO", static_cast<int>(c.tamanhoMaximo), 1024, 64 << 20));
    c.tempoLimiteSegundos = Inteiro(ini, "TEMPO_LIMITE", c.tempoLimiteSegundos, 1, 3600);
    c.certificado = ini.ReadString("HUB", "CERTIFICADO", "");
    c.chave = ini.ReadString("HUB", "CHAVE", "");
    // Both set or both empty; one without the other is rejected.
    if (c.certificado.empty() != c.chave.empty())
        throw std::runtime_error("[HUB] CERTIFICADO e CHAVE vão juntos em " + arquivo.string() +
                                 "; informe os dois arquivos PEM para TLS, ou nenhum");
    const std::string sessoes = ini.ReadString("HUB", "ARQUIVO_SESSOES", "");
    // Example: for dir/hub.ini, an absent key gives dir/sat-hub-sessoes.txt and a relative "s.txt"
    // gives dir/s.txt, while an absolute path is kept as it is.
    c.arquivoSessoes =
        sessoes.empty() ? arquivo.parent_path() / "sat-hub-sessoes.txt" : std::filesystem::path(sessoes);
    if (c.arquivoSessoes.is_relative()) c.arquivoSessoes = arquivo.parent_path() / c.arquivoSessoes;
    c.sessoesGuardadas = Inteiro(ini, "SESSOES_GUARDADAS", c.sessoesGuardadas, 10, 500000);
    for (const std::string& terminal : ini.ReadSection("TOKENS")) {
        int caixa = -1;
        try {
            std::size_t fim = 0;
            // stoi throws on a name such as "x", leaving -1; the fim check rejects trailing text,
            // so "3a" also stays -1.
            caixa = std::stoi(terminal, &fim);
            if (fim != terminal.size()) caixa = -1;
        } catch (const std::exception&) {
        }
        const std::string token = ini.ReadString("TOKENS", terminal, "");
        // A negative number, 999 and above, or a token shorter than 16 characters stop the load.
        if (caixa < 0 || caixa > 998 || token.size() < 16)
            throw std::runtime_error(
                "[TOKENS] " + terminal + " em " + arquivo.string() +
                ": o nome é o número do caixa (0 a 998) e o token tem 16 caracteres ou mais");
        // Names with the same number, such as "1" and "01", land on the same entry, and the one
        // read later wins.
        c.tokens[caixa] = token;
    }
    return c;
}

}  // namespace sathub
