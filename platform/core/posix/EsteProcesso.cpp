/*
 * Reports the machine's host name and this process's id.
 */
#include "platform/core/EsteProcesso.h"

#include <limits.h>
#include <unistd.h>

namespace platform {

std::string NomeDaMaquina() {
    char nome[HOST_NAME_MAX + 1] = {};
    // Passing one less than the size keeps the zeroed last byte as a terminator, and a failure
    // gives an empty name.
    if (::gethostname(nome, sizeof nome - 1) != 0) return {};
    return nome;
}

long NumeroDoProcesso() {
    return static_cast<long>(::getpid());
}

}  // namespace platform
