#pragma once
// Kill points for the tests that stop the program where a power cut could:
// with MONITOR_SAT_PARAR_EM set to a point's name, the process is killed at
// once when it reaches that point (SIGKILL; TerminateProcess on Windows), with
// no chance to clean up, flush or roll back. Unset, every point is a no-op.
// The names and where each point sits are listed in docs/falhas.md.

#include <string_view>

namespace platform {

// The variable is read on the first call only.
void PontoDeParada(std::string_view nome);

// Ends the process at once, as a power cut would: no handler runs, nothing is flushed.
[[noreturn]] void MataEsteProcesso();

}  // namespace platform
