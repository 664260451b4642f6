#include "platform/core/PontoDeParada.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace platform {

void PontoDeParada(std::string_view nome) {
    static const std::string escolhido = [] {
        const char* valor = std::getenv("MONITOR_SAT_PARAR_EM");
        return std::string(valor ? valor : "");
    }();
    if (escolhido.empty() || escolhido != nome) return;
    ::kill(::getpid(), SIGKILL);
    // SIGKILL cannot be caught; should the call fail, end without running anything either.
    std::_Exit(137);
}

}  // namespace platform
