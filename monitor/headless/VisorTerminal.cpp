/*
 * Writes each VisorMonitor call as one time-stamped line through Escreve. Panel texts are tagged,
 * and status panels are numbered from 1, so panel 0 prints as "[status 1]".
 */
#include "monitor/headless/VisorTerminal.h"

#include <ostream>

#include "platform/core/DateTime.h"
#include "platform/core/NumberFormat.h"

namespace monitor {

VisorTerminal::VisorTerminal(std::ostream& saida) : saida_(saida) {}

void VisorTerminal::MostraInforma(const std::string& texto) {
    Escreve("[painel] " + texto);
}

void VisorTerminal::AdicionaLinha(const std::string& linha) {
    Escreve(linha);
}

void VisorTerminal::MostraStatus(int painel, const std::string& texto) {
    Escreve("[status " + std::to_string(painel + 1) + "] " + texto);
}

void VisorTerminal::Escreve(const std::string& texto) {
    saida_ << rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", rtl::Now()) << ' ' << texto << std::endl;
}

}  // namespace monitor
