#include "monitor/headless/SemJanela.h"

#include "monitor/core/MonitorSAT.h"
#include "platform/core/StopRequests.h"

namespace monitor {

int RodaUmaVez(MonitorSAT& monitor) {
    if (!monitor.FormShow()) return monitor.CaixaOcupado() ? kSaidaCaixaOcupado : kSaidaInicioFalhou;
    return monitor.Timer1Timer() ? kSaidaNormal : kSaidaCicloFalhou;
}

int RodaSemJanela(MonitorSAT& monitor, platform::StopRequests& pedidos, std::chrono::milliseconds intervalo) {
    using Clock = std::chrono::steady_clock;
    auto proximo = Clock::now() + intervalo;  // the timer runs from the window's creation
    monitor.FormShow();
    for (;;) {
        const auto falta = std::chrono::duration_cast<std::chrono::milliseconds>(proximo - Clock::now());
        if (pedidos.WaitFor(falta)) return kSaidaNormal;
        // Timer off: nothing below is interrupted by a stop request. Without an initialised SAT
        // or without the terminal, the cycle runs the start-up sequence again instead.
        monitor.Timer1Timer();
        proximo = Clock::now() + intervalo;  // timer on again
    }
}

}  // namespace monitor
