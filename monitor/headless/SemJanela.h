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
inline constexpr int kSaidaInicioFalhou = 1;       // connection or start-up sequence
inline constexpr int kSaidaCicloFalhou = 3;        // an error left the cycle
inline constexpr int kSaidaCaixaOcupado = 4;       // another monitor holds this terminal
inline constexpr int kSaidaReimpressaoFalhou = 7;  // --reimprimir found no receipt to print, or it failed

// --once: the start-up sequence, then one cycle now. The cycle does not run
// when the start-up failed (a sale imported then could not be issued), nor
// when another monitor holds the terminal (kSaidaCaixaOcupado).
int RodaUmaVez(MonitorSAT& monitor);

// The timer's life: the start-up sequence, then a cycle every `intervalo`
// after the end of the one before (the first `intervalo` after start), until
// a stop request, which is taken only between cycles. A cycle that finds the
// SAT component not initialised, or the terminal held by another monitor,
// runs the start-up sequence again instead (see MonitorSAT::Timer1Timer);
// while that fails, the hand-off files stay where they are. Returns kSaidaNormal.
int RodaSemJanela(MonitorSAT& monitor, platform::StopRequests& pedidos,
                  std::chrono::milliseconds intervalo = std::chrono::seconds(60));

}  // namespace monitor
