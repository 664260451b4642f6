#pragma once

#include <optional>
#include <string>
#include <vector>

namespace satconsole {

// What the technician asked for on the command line. Plain data.
struct OpcoesConsole {
    std::string biblioteca;        // --lib
    bool cdecl = false;            // --cdecl (default --stdcall)
    std::string codigoDeAtivacao;  // --code, else SAT_CODIGO_ATIVACAO
    bool codigoInformado = false;
    std::string arquivoLog;  // --log
    std::string pasta;       // --pasta: where the SAT/ folders go
    int paginaDeCodigo = 0;  // --pagina
    int certificado = 1;  // --certificado: AtivarSAT's subComando (1 AC-SAT/SEFAZ, 2 ICP-Brasil, 3 renovação)
    int uf = 0;           // --uf: AtivarSAT's cUF, the IBGE code of the state
    bool ajuda = false;     // --help
    std::string verbo;      // ativar, consultar, status, enviar, cancelar, sessao, logs, teste
    std::string argumento;  // FILE, N or the CNPJ
};

// Reads argv (without the program name). `ambiente` supplies the activation
// code when --code is absent. On a usage error returns nothing and leaves the
// reason in `erro`.
std::optional<OpcoesConsole> LerOpcoes(const std::vector<std::string>& argumentos,
                                       const char* codigoDoAmbiente, std::string& erro);

// The --help text.
std::string TextoDeAjuda();

}  // namespace satconsole
