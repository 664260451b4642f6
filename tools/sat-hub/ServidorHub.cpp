/*
 * Serves the hub over HTTP, or HTTPS when a certificate is set, with cpp-httplib. Every request
 * first passes the CLIENTES check. Then POST /hub/v1/<function> goes through the terminal, token
 * and session checks, waits for a turn in fila_, and reaches DispositivoSAT. GET / renders the
 * status page and GET /health reports the queue. sessoes_ ties each session to the terminal that
 * used it, so a terminal can neither reuse nor query another's session. Every call and refusal is
 * logged with a UTC time and counted per terminal. Liga must bind before Serve runs the loop, and
 * Para may come from another thread.
 */
#include "tools/sat-hub/ServidorHub.h"

#include <httplib.h>

#include <cstdio>
#include <stdexcept>
#include <thread>

#include "sat/device/FiscalSATResposta.h"
#include "sat/device/SATEmRede.h"
#include "tools/sat-hub/DispositivoSAT.h"
#include "tools/sat-hub/PaginaStatus.h"
#include "tools/sat-rede/ProtocoloHub.h"

namespace sathub {

namespace {

// A status answer is reused for this long before the device is asked again.
constexpr auto kValidadeStatus = std::chrono::minutes(1);

// Splits now into the UTC day and the time within it, formatted as YYYY-MM-DDTHH:MM:SSZ (20
// characters).
std::string AgoraUtc() {
    using namespace std::chrono;
    const auto agora = system_clock::now();
    const auto dia = floor<days>(agora);
    const year_month_day ymd{dia};
    const hh_mm_ss hora{floor<seconds>(agora - dia)};
    char texto[32];
    std::snprintf(texto, sizeof texto, "%04d-%02u-%02uT%02ld:%02ld:%02ldZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<long>(hora.hours().count()), static_cast<long>(hora.minutes().count()),
                  static_cast<long>(hora.seconds().count()));
    return texto;
}

std::string Caixa3(int caixa) {
    char texto[16];
    std::snprintf(texto, sizeof texto, "%03d", caixa);
    return texto;
}

// A whole decimal number within [minimo, maximo], or -1.
int NumeroEntre(const std::string& texto, int minimo, int maximo) {
    // Seven digits at most, so the largest value, 9999999, fits an int before the range test.
    // "+5", " 5" and "-1" all give -1.
    if (texto.empty() || texto.size() > 7) return -1;
    int v = 0;
    for (const char c : texto) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v < minimo || v > maximo ? -1 : v;
}

// Compares without an early exit, so the time taken tells nothing about the token.
bool IguaisEmTempoConstante(const std::string& a, const std::string& b) {
    // Starts nonzero when the lengths differ. The loop then visits every byte of a whatever the
    // content, so a sent prefix of the real token still fails.
    unsigned char diferenca = a.size() == b.size() ? 0 : 1;
    for (std::size_t i = 0; i < a.size(); ++i)
        diferenca |= static_cast<unsigned char>(a[i] ^ (i < b.size() ? b[i] : 0));
    return diferenca == 0;
}

std::string CodigoDaLinha(const std::string& linha) {
    sat::TFiscalSATResposta r;
    r.CarregarRetorno(linha);
    char texto[16];
    // The return code padded to five digits: 6000 gives "06000".
    std::snprintf(texto, sizeof texto, "%05d", r.codigoDeRetorno);
    return texto;
}

}  // namespace

ServidorHub::ServidorHub(const ConfigHub& config, DispositivoSAT& dispositivo, std::ostream& log)
    : config_(config),
      dispositivo_(dispositivo),
      log_(log),
      clientes_(config.clientes),
      fila_(config.filaMaxima, std::chrono::seconds(config.tempoLimiteSegundos)),
      sessoes_(config.arquivoSessoes, config.sessoesGuardadas) {
    if (!config.certificado.empty())
        servidor_ = std::make_unique<httplib::SSLServer>(config.certificado.c_str(), config.chave.c_str());
    else
        servidor_ = std::make_unique<httplib::Server>();
    // If the certificate or key cannot be loaded, the server reports itself invalid, and the hub
    // stops here rather than serve.
    if (!servidor_->is_valid())
        throw std::runtime_error("não foi possível ler o certificado " + config.certificado + " e a chave " +
                                 config.chave + "; confira se são arquivos PEM legíveis pelo sat-hub");

    // Room for every call the queue admits, the one at the device, and a few
    // more so that refusals and the status page are answered at once. (The
    // library takes ownership of the pool it is given.)
    const std::size_t linhas = static_cast<std::size_t>(config.filaMaxima) + 4;
    // The library calls this to build its pool: with FILA_MAXIMA 8, each server gets 12 threads.
    servidor_->new_task_queue = [linhas] { return new httplib::ThreadPool(linhas); };
    servidor_->set_payload_max_length(config.tamanhoMaximo);
    servidor_->set_read_timeout(std::chrono::seconds(config.tempoLimiteSegundos));
    servidor_->set_write_timeout(std::chrono::seconds(config.tempoLimiteSegundos));
    servidor_->set_keep_alive_max_count(100);

    // Runs before routing, so a peer outside CLIENTES reaches no handler, not even /health or the
    // status page.
    servidor_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (clientes_.Permite(req.remote_addr)) return httplib::Server::HandlerResponse::Unhandled;
        Recusa(req, res, 403, "o endereço " + req.remote_addr + " não está em CLIENTES do sat-hub.ini");
        return httplib::Server::HandlerResponse::Handled;
    });
    servidor_->set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
        // A body already set means a handler (Recusa) has answered, and its answer is kept.
        if (!res.body.empty()) return;
        if (res.status == 413)
            Recusa(req, res, 413,
                   "pedido maior que TAMANHO_MAXIMO (" + std::to_string(config_.tamanhoMaximo) + " bytes)");
        else
            Recusa(req, res, res.status, "caminho ou método desconhecido");
    });
    // The pattern admits only lowercase letters. The capture is looked up in Chamada, and an
    // unknown name gets 404 there.
    servidor_->Post(R"(/hub/v1/([a-z]+))",
                    [this](const httplib::Request& req, httplib::Response& res) { Chamada(req, res); });
    servidor_->Get("/", [this](const httplib::Request&, httplib::Response& res) { Status(res); });
    servidor_->Get("/health", [this](const httplib::Request&, httplib::Response& res) { Saude(res); });
}

ServidorHub::~ServidorHub() = default;

void ServidorHub::Liga() {
    // Port 0 lets the library pick a free port and porta_ records it. Otherwise porta_ is the
    // configured port, or -1 when binding failed.
    if (config_.porta == 0)
        porta_ = servidor_->bind_to_any_port(config_.endereco);
    else
        porta_ = servidor_->bind_to_port(config_.endereco, config_.porta) ? config_.porta : -1;
    if (porta_ <= 0)
        throw std::runtime_error("não foi possível escutar em " + config_.endereco + ":" +
                                 std::to_string(config_.porta) +
                                 "; confira ENDERECO e PORTA e se outro programa já usa a porta");
    Registra(std::string("sat-hub escutando em ") + (config_.certificado.empty() ? "http" : "https") + "://" +
             config_.endereco + ":" + std::to_string(porta_));
}

void ServidorHub::Serve() {
    {
        // A Para that came first leaves Serve returning without listening. servindo_, set before
        // the loop starts, tells a later Para that it has a loop to stop.
        std::lock_guard<std::mutex> trava(servicoMutex_);
        if (parado_ || porta_ <= 0) return;
        servindo_ = true;
    }
    servidor_->listen_after_bind();
    // Set once the loop has returned, which ends Para's retry loop.
    terminou_ = true;
}

void ServidorHub::Para() {
    {
        std::lock_guard<std::mutex> trava(servicoMutex_);
        parado_ = true;
        // Before Serve has started, parado_ alone is enough, because Serve checks it and returns.
        if (!servindo_) return;
    }
    // The library's stop() does nothing until the service loop has begun: a
    // stop asked right after the start is asked again until it took.
    while (!terminou_) {
        servidor_->stop();
        std::this_thread::yield();
    }
}

void ServidorHub::Registra(const std::string& linha) {
    std::lock_guard<std::mutex> trava(logMutex_);
    // endl flushes each line, so the log is current even if the process dies.
    log_ << AgoraUtc() << ' ' << linha << std::endl;
}

void ServidorHub::Recusa(const httplib::Request& req, httplib::Response& res, int status,
                         const std::string& motivo) {
    res.status = status;
    res.set_content(ErroJson(motivo), "application/json");
    // What the caller sent reaches the log only as a number or without line breaks.
    const int numero = NumeroEntre(req.get_param_value(kCampoCaixa), 0, 999);
    std::string caminho = req.path.substr(0, 80);
    for (char& c : caminho)
        if (static_cast<unsigned char>(c) < 0x20 || c == '"') c = '?';
    Registra("cliente=" + req.remote_addr + " caixa=" + (numero >= 0 ? Caixa3(numero) : "-") +
             " caminho=" + caminho + " recusado=" + std::to_string(status) + " motivo=\"" + motivo + "\"");
    // A refusal is counted only when the terminal parsed. The cleaned path then stands in for the
    // function name.
    if (numero >= 0) estatisticas_.Conta(numero, caminho, "HTTP " + std::to_string(status), true);
}

bool ServidorHub::TokenConfere(int caixa, const std::string& token) const {
    // Without [TOKENS] every terminal passes. With any entry, a terminal missing from the list is
    // refused whatever it sends.
    if (config_.tokens.empty()) return true;
    const auto it = config_.tokens.find(caixa);
    return it != config_.tokens.end() && IguaisEmTempoConstante(token, it->second);
}

void ServidorHub::Chamada(const httplib::Request& req, httplib::Response& res) {
    const auto inicio = std::chrono::steady_clock::now();
    const FuncaoHub* funcao = FuncaoPorCaminho(req.matches[1].str());
    if (funcao == nullptr) return Recusa(req, res, 404, "função desconhecida");
    // Numbers stop below kCaixaDoServidor, which Status uses for the page's own sessions.
    const int caixa = NumeroEntre(req.get_param_value(kCampoCaixa), 0, kCaixaDoServidor - 1);
    if (caixa < 0)
        return Recusa(req, res, 400,
                      std::string(kCampoCaixa) + " ausente ou fora de 0 a 998 (999 é do próprio hub)");
    if (!TokenConfere(caixa, req.get_header_value(kCabecalhoToken)))
        return Recusa(
            req, res, 401,
            "token ausente ou errado para o caixa " + Caixa3(caixa) + " (cabeçalho " + kCabecalhoToken + ")");
    // -1 means the hub draws a session after the turn is given.
    int sessao = -1;
    if (req.has_param(kCampoSessao)) {
        sessao = NumeroEntre(req.get_param_value(kCampoSessao), 0, 999999);
        if (sessao < 0) return Recusa(req, res, 400, std::string(kCampoSessao) + " fora de 0 a 999999");
    }

    std::string resposta;
    {
        // vez lives until the end of this block, so the device is released before logging and
        // writing the answer.
        auto vez = fila_.Entra();
        if (!vez) {
            // The refusal is an answer line, not an HTTP error. With no session chosen yet, the
            // line carries 0.
            resposta = LinhaDeRecusa(std::max(sessao, 0), funcao->familia, sat::kFinalOcupado,
                                     "SAT ocupado: fila do hub cheia; tente novamente");
        } else if (sessao >= 0 && !sessoes_.Reserva(sessao, caixa)) {
            resposta = LinhaDeRecusa(sessao, funcao->familia, sat::kFinalSessaoDeOutroCaixa,
                                     "sessao " + std::to_string(sessao) +
                                         " usada por outro caixa; sorteie outro numero de sessao");
        } else {
            if (sessao < 0) sessao = sessoes_.Sorteia(caixa);
            const auto campo = [&req](std::string_view nome) {
                return req.get_param_value(std::string(nome).c_str());
            };
            // Another terminal's session is never looked up for this one.
            const int consultada = funcao->caminho == "consultarnumerosessao"
                                       ? NumeroEntre(campo("numero_sessao"), 0, 999999)
                                       : -1;
            // A session with no recorded owner (-1) is let through.
            const int donoConsultada = consultada >= 0 ? sessoes_.Dono(consultada) : -1;
            if (donoConsultada >= 0 && donoConsultada != caixa) {
                resposta = LinhaDeRecusa(sessao, funcao->familia, sat::kFinalSessaoDeOutroCaixa,
                                         "a sessao " + std::to_string(consultada) + " e de outro caixa");
            } else {
                try {
                    resposta = dispositivo_.Chama(*funcao, sessao, campo);
                } catch (const std::invalid_argument& e) {
                    // Leaving the block releases the turn through vez's destructor. The call is
                    // logged as a 400 refusal, not as a device answer.
                    return Recusa(req, res, 400, e.what());
                }
                // This session is known only from the device's reply, so ownership is checked
                // after the call, and another terminal's result is replaced by a refusal.
                if (funcao->caminho == "consultarultimasessaofiscal") {
                    sat::TFiscalSATResposta r;
                    r.CarregarRetorno(resposta);
                    const int dono = sessoes_.Dono(r.numeroSessao);
                    if (dono >= 0 && dono != caixa)
                        resposta = LinhaDeRecusa(sessao, funcao->familia, sat::kFinalSessaoDeOutroCaixa,
                                                 "a ultima sessao fiscal e de outro caixa");
                }
            }
        }
    }

    // "06000" ends in 000 and is not an error. "06001" is counted as one.
    const std::string codigo = CodigoDaLinha(resposta);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio)
            .count();
    Registra("cliente=" + req.remote_addr + " caixa=" + Caixa3(caixa) +
             " funcao=" + std::string(funcao->nome) + " sessao=" + std::to_string(std::max(sessao, 0)) +
             " codigo=" + codigo + " ms=" + std::to_string(ms));
    estatisticas_.Conta(caixa, std::string(funcao->nome), codigo,
                        codigo.size() < 3 || codigo.substr(codigo.size() - 3) != "000");
    res.set_content(RespostaJson(funcao->nome, resposta), "application/json");
}

void ServidorHub::Saude(httplib::Response& res) {
    // Reads the queue without taking a turn, so it answers at once even while the device is busy.
    res.set_content("{\"estado\": \"ok\", \"ocupado\": " + std::string(fila_.Ocupada() ? "true" : "false") +
                        ", \"fila\": " + std::to_string(fila_.Esperando()) +
                        ", \"fila_maxima\": " + std::to_string(config_.filaMaxima) + "}",
                    "application/json");
}

void ServidorHub::Status(httplib::Response& res) {
    DadosStatus d;
    {
        // Page requests run one at a time here, so concurrent loads within a minute share one
        // device query.
        std::lock_guard<std::mutex> trava(statusMutex_);
        const auto agora = std::chrono::steady_clock::now();
        if (statusResposta_.empty() || agora - statusEm_ >= kValidadeStatus) {
            // The page waits for its turn like any call, but never for long.
            if (auto vez = fila_.Entra()) {
                // The session is drawn under the hub's own number, so the ownership record keeps
                // it apart from every terminal's.
                const int sessao = sessoes_.Sorteia(kCaixaDoServidor);
                statusResposta_ = dispositivo_.Chama(*FuncaoPorCaminho("consultarstatusoperacional"), sessao,
                                                     [](std::string_view) { return std::string(); });
                statusQuando_ = AgoraUtc();
                statusEm_ = agora;
            } else {
                d.avisoStatus = "SAT ocupado: estado não consultado agora";
            }
        }
        d.respostaStatus = statusResposta_;
        d.quandoStatus = statusQuando_;
    }
    // The queue and the statistics are read after statusMutex_ is released.
    d.fila = fila_.Esperando();
    d.filaMaxima = config_.filaMaxima;
    d.agora = AgoraUtc();
    d.caixas = estatisticas_.Copia();
    res.set_content(PaginaStatus(d), "text/html; charset=utf-8");
}

}  // namespace sathub
