#include "platform/core/PontoDeParada.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

[[noreturn]] void MataEsteProcesso() {
    ::kill(::getpid(), SIGKILL);
    // SIGKILL cannot be caught; should the call fail, end without running anything either.
    std::_Exit(137);
}

}  // namespace platform
