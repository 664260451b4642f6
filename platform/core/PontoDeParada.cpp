/*
 * Kills the process when its name equals the variable, which is read once into a static; unset or
 * empty matches nothing.
 */
#include "platform/core/PontoDeParada.h"

#include <cstdlib>
#include <string>

namespace platform {
void PontoDeParada(std::string_view nome) {
    static const std::string escolhido = [] {
        const char* valor = std::getenv("MONITOR_SAT_PARAR_EM");
        return std::string(valor ? valor : "");
    }();
    if (!escolhido.empty() && escolhido == nome) MataEsteProcesso();
}

}  // namespace platform
