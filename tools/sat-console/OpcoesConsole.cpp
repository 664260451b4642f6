/*
 * Reads the sat-console command line into OpcoesConsole and holds its help text. LerOpcoes takes
 * options in any order and gathers the other words as positionals, then checks the verb, the
 * number of positionals, the session number, the UF for ativar and the required library, and last
 * fills in the activation code from the environment when --code was not given. On a usage error it
 * leaves the reason in erro and returns an empty optional; --help returns at once with ajuda set
 * and nothing else checked.
 */
#include "tools/sat-console/OpcoesConsole.h"

#include <charconv>
#include <set>

namespace satconsole {

namespace {

// Membership in these sets decides how many positionals a verb takes: one for these verbs, two
// (verb plus argument) for the others.
const std::set<std::string> kVerbosSemArgumento = {"consultar", "status", "logs"};
const std::set<std::string> kVerbosComArgumento = {"ativar", "enviar", "cancelar", "sessao", "teste"};

// True only when the whole text is a base-10 int: "12" passes, while "", "12a", "+12" and a number
// too big for int fail. After false the caller must not use valor, which for "12a" already holds
// 12.
bool Inteiro(const std::string& texto, int& valor) {
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    return !texto.empty() && erro == std::errc() && fim == texto.data() + texto.size();
}

}  // namespace

std::string TextoDeAjuda() {
    return "Uso: sat-console --lib BIBLIOTECA [opções] VERBO [ARGUMENTO]\n"
           "\n"
           "Console do técnico para o equipamento SAT, pela biblioteca do fabricante.\n"
           "\n"
           "Verbos:\n"
           "  ativar CNPJ        AtivarSAT para o CNPJ do contribuinte, com --uf e --certificado\n"
           "                     (sucesso 04000; 04006 quando o certificado é ICP-Brasil: CSR criado)\n"
           "  consultar          ConsultarSAT (sucesso 08000)\n"
           "  status             ConsultarStatusOperacional (sucesso 10000)\n"
           "  enviar ARQUIVO     EnviarDadosVenda com o XML de venda do arquivo (sucesso 06000)\n"
           "  cancelar CFE.xml   CancelarUltimaVenda do CF-e autorizado do arquivo (sucesso 07000)\n"
           "  sessao N           ConsultarNumeroSessao da sessão N (sucesso: a resposta guardada)\n"
           "  logs               ExtrairLogs, o log do equipamento na saída (sucesso 15000)\n"
           "  teste ARQUIVO      TesteFimAFim com o XML de venda do arquivo (sucesso 09000)\n"
           "\n"
           "Opções:\n"
           "  --lib CAMINHO      biblioteca SAT do fabricante (obrigatória)\n"
           "  --stdcall          convenção stdcall (padrão)\n"
           "  --cdecl            convenção cdecl\n"
           "  --code CODIGO      código de ativação; sem ele, a variável SAT_CODIGO_ATIVACAO\n"
           "  --log ARQUIVO      log de comandos (Windows-1252; códigos de ativação mascarados)\n"
           "  --pasta PASTA      onde criar SAT/CFeVenda, SAT/CFeCanc e SAT/Envio (padrão: pasta atual)\n"
           "  --uf CODIGO        ativar: código IBGE da UF do contribuinte (35 = SP, 41 = PR, ...)\n"
           "  --certificado N    ativar: 1 AC-SAT/SEFAZ (padrão), 2 ICP-Brasil, 3 renovação ICP-Brasil\n"
           "  --pagina N         página de código das respostas (0 = como vierem, 65001 = UTF-8, 1252, ...)\n"
           "  --help             este texto\n"
           "\n"
           "A primeira linha da saída é a resposta do SAT como veio; seguem os campos lidos.\n"
           "Saída 0 quando o SAT respondeu o código de sucesso do verbo, 1 com outro código,\n"
           "2 em erro de uso ou de execução.\n";
}

std::optional<OpcoesConsole> LerOpcoes(const std::vector<std::string>& argumentos,
                                       const char* codigoDoAmbiente, std::string& erro) {
    OpcoesConsole opcoes;
    std::vector<std::string> posicionais;
    for (std::size_t i = 0; i < argumentos.size(); ++i) {
        const std::string& arg = argumentos[i];
        // Returns the next argument and moves i past it, or null with erro set when the option is
        // the last word.
        const auto valor = [&](const char* nome) -> const std::string* {
            if (i + 1 >= argumentos.size()) {
                erro = std::string("a opção ") + nome + " pede um valor";
                return nullptr;
            }
            return &argumentos[++i];
        };
        if (arg == "--help" || arg == "-h") {
            opcoes.ajuda = true;
            return opcoes;
        } else if (arg == "--cdecl") {
            // --cdecl and --stdcall may both be given; the last one wins.
            opcoes.cdecl = true;
        } else if (arg == "--stdcall") {
            opcoes.cdecl = false;
        } else if (arg == "--lib") {
            const std::string* v = valor("--lib");
            if (v == nullptr) return std::nullopt;
            opcoes.biblioteca = *v;
        } else if (arg == "--code") {
            const std::string* v = valor("--code");
            if (v == nullptr) return std::nullopt;
            opcoes.codigoDeAtivacao = *v;
            opcoes.codigoInformado = true;
        } else if (arg == "--log") {
            const std::string* v = valor("--log");
            if (v == nullptr) return std::nullopt;
            opcoes.arquivoLog = *v;
        } else if (arg == "--pasta") {
            const std::string* v = valor("--pasta");
            if (v == nullptr) return std::nullopt;
            opcoes.pasta = *v;
        } else if (arg == "--uf" || arg == "--certificado") {
            const std::string* v = valor(arg.c_str());
            if (v == nullptr) return std::nullopt;
            // destino refers to the field itself, so Inteiro writes straight into uf or
            // certificado; both are only range-checked against 1 to 99 here, e.g. "--uf 35" stores
            // 35.
            int& destino = arg == "--uf" ? opcoes.uf : opcoes.certificado;
            if (!Inteiro(*v, destino) || destino < 1 || destino > 99) {
                erro = arg == "--uf"
                           ? "--uf espera o código IBGE da UF (11 a 53)"
                           : "--certificado espera 1 (AC-SAT/SEFAZ), 2 (ICP-Brasil) ou 3 (renovação)";
                return std::nullopt;
            }
        } else if (arg == "--pagina") {
            const std::string* v = valor("--pagina");
            if (v == nullptr) return std::nullopt;
            if (!Inteiro(*v, opcoes.paginaDeCodigo) || opcoes.paginaDeCodigo < 0 ||
                opcoes.paginaDeCodigo > 65535) {
                erro = "--pagina espera um número de página de código (0 a 65535)";
                return std::nullopt;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            erro = "opção desconhecida: " + arg;
            return std::nullopt;
        } else {
            posicionais.push_back(arg);
        }
    }

    // These checks run after the loop, so options may come after the verb, as in "status --lib
    // x.so".
    if (posicionais.empty()) {
        erro = "informe um verbo (ativar, consultar, status, enviar, cancelar, sessao, logs, teste)";
        return std::nullopt;
    }
    opcoes.verbo = posicionais[0];
    const bool semArgumento = kVerbosSemArgumento.count(opcoes.verbo) > 0;
    const bool comArgumento = kVerbosComArgumento.count(opcoes.verbo) > 0;
    if (!semArgumento && !comArgumento) {
        erro = "verbo desconhecido: " + opcoes.verbo;
        return std::nullopt;
    }
    // E.g. "sessao 5" gives the 2 positionals sessao needs, while "status 5" fails as taking no
    // argument.
    const std::size_t esperados = comArgumento ? 2 : 1;
    if (posicionais.size() != esperados) {
        erro = comArgumento ? "o verbo " + opcoes.verbo + " pede um argumento"
                            : "o verbo " + opcoes.verbo + " não aceita argumentos";
        return std::nullopt;
    }
    if (comArgumento) opcoes.argumento = posicionais[1];
    int sessao = 0;
    // Only sessao has a numeric argument; "-1" and "abc" are refused here, so Executar can convert
    // it with stoi.
    if (opcoes.verbo == "sessao" && (!Inteiro(opcoes.argumento, sessao) || sessao < 0)) {
        erro = "sessao espera o número da sessão (inteiro não negativo)";
        return std::nullopt;
    }
    // uf stays 0 unless --uf was given, because the option accepts only 1 to 99.
    if (opcoes.verbo == "ativar" && opcoes.uf == 0) {
        erro = "ativar pede a UF do contribuinte: --uf CODIGO (código IBGE, 35 = SP)";
        return std::nullopt;
    }
    // Checked after the verb, so an unknown verb is reported before a missing library.
    if (opcoes.biblioteca.empty()) {
        erro = "informe a biblioteca SAT com --lib CAMINHO";
        return std::nullopt;
    }
    // --code takes precedence over the environment; with neither, codigoInformado stays false and
    // Executar prints a warning.
    if (!opcoes.codigoInformado && codigoDoAmbiente != nullptr) {
        opcoes.codigoDeAtivacao = codigoDoAmbiente;
        opcoes.codigoInformado = true;
    }
    return opcoes;
}

}  // namespace satconsole
