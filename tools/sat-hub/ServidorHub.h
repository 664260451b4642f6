#pragma once
// The hub's HTTP service: the public SAT-sharing API under /hub/v1, the status
// page at / and /health. It refuses callers outside CLIENTES (403), a missing
// or wrong token (401), a body above TAMANHO_MAXIMO (413), and answers a full
// queue with the device's own "busy" line (code ending 098) and a session
// another terminal used lately with the ending 097 (sat/device/SATEmRede.h).
// Writes one line per call to `log`. The device and the log must outlive it.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>

#include "tools/sat-hub/ConfigHub.h"
#include "tools/sat-hub/EstatisticasHub.h"
#include "tools/sat-hub/FilaDispositivo.h"
#include "tools/sat-hub/RedesPermitidas.h"
#include "tools/sat-hub/SessoesRecentes.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace sathub {

class DispositivoSAT;

class ServidorHub {
  public:
    ServidorHub(const ConfigHub& config, DispositivoSAT& dispositivo, std::ostream& log);
    ~ServidorHub();
    ServidorHub(const ServidorHub&) = delete;
    ServidorHub& operator=(const ServidorHub&) = delete;

    // Binds ENDERECO:PORTA (PORTA 0: any free port); throws std::runtime_error when it cannot.
    void Liga();
    int Porta() const { return porta_; }
    // Serves until Para(); returns at once when Liga() was not called or Para() came first.
    void Serve();
    // Stops the service and returns once Serve() has returned (or will not serve).
    void Para();

  private:
    void Chamada(const httplib::Request& req, httplib::Response& res);
    void Status(httplib::Response& res);
    void Saude(httplib::Response& res);
    void Recusa(const httplib::Request& req, httplib::Response& res, int status, const std::string& motivo);
    void Registra(const std::string& linha);
    bool TokenConfere(int caixa, const std::string& token) const;

    const ConfigHub& config_;
    DispositivoSAT& dispositivo_;
    std::ostream& log_;
    std::mutex logMutex_;
    RedesPermitidas clientes_;
    FilaDispositivo fila_;
    SessoesRecentes sessoes_;
    EstatisticasHub estatisticas_;
    std::unique_ptr<httplib::Server> servidor_;
    int porta_ = 0;
    std::mutex servicoMutex_;
    bool servindo_ = false;
    bool parado_ = false;
    std::atomic<bool> terminou_{false};

    std::mutex statusMutex_;
    std::string statusResposta_;
    std::string statusQuando_;
    std::chrono::steady_clock::time_point statusEm_{};
};

}  // namespace sathub
