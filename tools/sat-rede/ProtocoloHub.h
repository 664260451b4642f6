#pragma once
// What the hub and the network SAT library agree on: the sixteen functions of
// the public SAT-sharing API (path, the ER name, the answer family), the form
// fields and header of our own, and the JSON answer {"funcao": ..., "retorno": ...}.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sathub {

struct FuncaoHub {
    std::string_view caminho;  // the path after the base ("enviardadosvenda")
    std::string_view nome;     // the library's export name ("EnviarDadosVenda")
    int familia;               // answers' code family (6 for 06000)
    bool usaCodigo;            // takes the activation code (all but ConsultarSAT)
};

// The sixteen, in the order of the public API's table.
std::span<const FuncaoHub> Funcoes();
const FuncaoHub* FuncaoPorCaminho(std::string_view caminho);
const FuncaoHub* FuncaoPorNome(std::string_view nome);

inline constexpr std::string_view kBase = "/hub/v1";
inline constexpr const char* kCampoCaixa = "numero_caixa";
// Our extension: the caller's own session number (0-999999). Public clients
// leave it out and the hub draws one.
inline constexpr const char* kCampoSessao = "numero_sessao_chamada";
// The per-terminal token, when the hub asks for one.
inline constexpr const char* kCabecalhoToken = "X-SAT-Token";
// The terminal number public clients leave to the server.
inline constexpr int kCaixaDoServidor = 999;

// {"funcao":"<nome>","retorno":"<retorno>"}. The answer's bytes travel as they
// are when they form UTF-8; otherwise every byte above 0x7F travels as
// \u0080-\u00FF, so that CampoDoJson gives the same bytes back.
std::string RespostaJson(std::string_view funcao, std::string_view retorno);

// {"erro":"<mensagem>"}: the body of the hub's HTTP refusals.
std::string ErroJson(std::string_view mensagem);

// The text value of `campo` in a flat JSON object of texts, decoded; nothing
// when the text is not such an object or lacks the field.
std::optional<std::string> CampoDoJson(std::string_view json, std::string_view campo);

// A line in the device's refusal shape: sessao|FFfff|mensagem|0000|
// (FF the family, fff the ending). "|" and line breaks in the message become blanks.
std::string LinhaDeRecusa(int sessao, int familia, int final, std::string_view mensagem);

}  // namespace sathub
