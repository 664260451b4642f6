/*
 * Turns one SAT call into an HTTP POST to the hub and returns the device's answer line. It reads
 * the settings afresh, builds a form of the terminal number, the session and the function's
 * fields, posts it to the base path plus the function's path, and takes the "retorno" field from
 * the JSON reply. Each failure on the way (settings, an invalid URL, no response, a status other
 * than 200, a missing field, an exception) becomes a line from SemResposta in the function's
 * family.
 */
#include "tools/sat-rede/ClienteHub.h"

#include <httplib.h>

#include <exception>

#include "sat/device/SATEmRede.h"
#include "tools/sat-rede/ConfigRede.h"

namespace satrede {

namespace {

std::string SemResposta(const sathub::FuncaoHub& funcao, int sessao, const std::string& motivo) {
    return sathub::LinhaDeRecusa(sessao, funcao.familia, sat::kFinalSemRespostaDoHub,
                                 "SAT em rede: " + motivo);
}

// Pads on the left to three digits: 7 becomes "007" and 42 "042"; numbers of three or more digits
// are left unchanged.
std::string Numero3(int n) {
    std::string s = std::to_string(n);
    return std::string(s.size() < 3 ? 3 - s.size() : 0, '0') + s;
}

}  // namespace

std::string ChamaHub(const sathub::FuncaoHub& funcao, int sessao, const Campos& campos) {
    ConfigRede config;
    try {
        config = LeConfigRede(ArquivoConfigRede());
    } catch (const std::exception& e) {
        return SemResposta(funcao, sessao, e.what());
    }
    // Used only in the messages below.
    const std::string onde = config.esquemaHostPorta + config.base + "/" + std::string(funcao.caminho);
    try {
        httplib::Client cliente(config.esquemaHostPorta);
        if (!cliente.is_valid())
            return SemResposta(funcao, sessao, "URL do hub inválida: " + config.esquemaHostPorta);
        const std::chrono::seconds limite(config.tempoLimiteSegundos);
        // The wait for a connection is capped at 10 seconds: with TEMPO_LIMITE 60 it is 10 and
        // reading and writing get 60; with 5, all three get 5.
        cliente.set_connection_timeout(std::min(limite, std::chrono::seconds(10)));
        cliente.set_read_timeout(limite);
        cliente.set_write_timeout(limite);
        cliente.set_keep_alive(false);
        // The hub is checked like any TLS peer; a private hub names its certificate.
        cliente.enable_server_certificate_verification(true);
        if (!config.certificado.empty()) cliente.set_ca_cert_path(config.certificado.c_str());

        httplib::Params form;
        // The terminal number always travels as three digits.
        form.emplace(sathub::kCampoCaixa, Numero3(config.caixa));
        form.emplace(sathub::kCampoSessao, std::to_string(sessao));
        for (const auto& [nome, valor] : campos) form.emplace(nome, valor);
        httplib::Headers cabecalhos{{"User-Agent", "sat-rede/1"}};
        // The token header is sent only when one is configured.
        if (!config.token.empty()) cabecalhos.emplace(sathub::kCabecalhoToken, config.token);

        const httplib::Result r =
            cliente.Post(config.base + "/" + std::string(funcao.caminho), cabecalhos, form);
        if (!r)
            return SemResposta(
                funcao, sessao,
                "sem resposta do hub em " + onde + " (" + httplib::to_string(r.error()) +
                    "); verifique se o sat-hub está no ar e a rede até ele. Uma venda em curso "
                    "é conferida pela sua sessão");
        // The refusal text carries the hub's "erro" field when the body is a JSON object that has
        // it.
        if (r->status != 200) {
            const auto erro = sathub::CampoDoJson(r->body, "erro");
            return SemResposta(funcao, sessao,
                               "o hub recusou a chamada (HTTP " + std::to_string(r->status) + ": " +
                                   (erro ? *erro : std::string("sem motivo")) + ")");
        }
        const auto retorno = sathub::CampoDoJson(r->body, "retorno");
        if (!retorno)
            return SemResposta(funcao, sessao, "resposta do hub em " + onde + " sem o campo retorno");
        // The device's line is handed to the caller unchanged.
        return *retorno;
    } catch (const std::exception& e) {
        return SemResposta(funcao, sessao, std::string("falha ao chamar o hub em ") + onde + ": " + e.what());
    }
}

}  // namespace satrede
