#pragma once
// The monitor without a window: the same start-up sequence and the same
// timer-driven cycle, stopped by a stop request between two cycles.

#include <chrono>

namespace platform {
class StopRequests;
}

namespace monitor {

class MonitorSAT;

// Exit statuses of the program.
inline constexpr int kSaidaNormal = 0;
inline constexpr int kSaidaInicioFalhou = 1;  // connection or start-up sequence
inline constexpr int kSaidaCicloFalhou = 3;   // an error left the cycle

// --once: the start-up sequence, then one cycle now. The cycle does not run
// when the start-up failed (a sale imported then could not be issued).
int RodaUmaVez(MonitorSAT& monitor);

// The timer's life: the start-up sequence, then a cycle every `intervalo`
// after the end of the one before (the first `intervalo` after start), until
// a stop request, which is taken only between cycles. Before a cycle, a SAT
// component that is not initialised gets the start-up sequence again (what
// showing the window again does); while it stays off, cycles leave the
// hand-off files where they are. Returns kSaidaNormal.
int RodaSemJanela(MonitorSAT& monitor, platform::StopRequests& pedidos,
                  std::chrono::milliseconds intervalo = std::chrono::seconds(60));

}  // namespace monitor
