// sat-hub --config sat-hub.ini: one SAT device shared by the shop's checkouts
// over the network.
#include <chrono>
#include <exception>
#include <iostream>
#include <string>
#include <thread>

#include "data/settings/IniFile.h"
#include "platform/core/StopRequests.h"
#include "tools/sat-hub/ConfigHub.h"
#include "tools/sat-hub/DispositivoSAT.h"
#include "tools/sat-hub/ServidorHub.h"

namespace {

constexpr const char* kAjuda =
    "uso: sat-hub --config sat-hub.ini\n"
    "Compartilha um SAT entre os caixas da loja: carrega a biblioteca do fabricante e atende a API\n"
    "REST de compartilhamento em /hub/v1, a página de estado em / e /health. Os caixas usam\n"
    "libsat-rede.so como biblioteca do SAT. Termina com SIGINT ou SIGTERM.\n";

}  // namespace

// The loop below waits on `parada` one second at a time.
int main(int argc, char** argv) {
    platform::StopRequests parada;
    std::string arquivo;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << kAjuda;
            return 0;
        }
        // A `--config` with no value after it falls to the unknown-option branch.
        if (a == "--config" && i + 1 < argc) {
            arquivo = argv[++i];
        } else {
            std::cerr << "sat-hub: opção desconhecida: " << a << "\n" << kAjuda;
            return 2;
        }
    }
    // Exit code 2 marks a usage error; 1 marks a failure while starting or running.
    if (arquivo.empty()) {
        std::cerr << "sat-hub: falta --config ARQUIVO\n" << kAjuda;
        return 2;
    }
    try {
        const sathub::ConfigHub config = sathub::LeConfigHub(arquivo);
        sathub::DispositivoSAT dispositivo(config.biblioteca, config.cdecl, config.codigoAtivacao);
        // Writes each new activation code back into the same settings file, so the next start
        // loads it; `config` outlives both the device and the server.
        dispositivo.aoTrocarCodigo = [&config](const std::string& novo) {
            settings::IniFile(config.arquivo).WriteString("HUB", "CODIGO_ATIVACAO", novo);
        };
        sathub::ServidorHub servidor(config, dispositivo, std::cout);
        servidor.Liga();
        // Serve runs on its own thread so that the main thread can wait for a stop request.
        std::thread atendimento([&servidor] { servidor.Serve(); });
        while (!parada.WaitFor(std::chrono::seconds(1))) {
        }
        // Para must come before join: Serve keeps serving until Para, so joining first would never
        // return.
        servidor.Para();
        atendimento.join();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "sat-hub: " << e.what() << "\n";
        return 1;
    }
}
