/*
 * Ends the process at once with code 137, using _Exit if TerminateProcess returns.
 */
#include "platform/core/PontoDeParada.h"

#include <windows.h>

#include <cstdlib>

namespace platform {

[[noreturn]] void MataEsteProcesso() {
    ::TerminateProcess(::GetCurrentProcess(), 137);
    std::_Exit(137);
}

}  // namespace platform
