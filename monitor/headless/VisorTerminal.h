#pragma once

#include <iosfwd>
#include <string>

#include "monitor/core/VisorMonitor.h"

namespace monitor {

// The window's texts on a text stream (standard output when the monitor runs
// without a window), one line each, behind the local date and time:
//   2026-12-13 10:30:00 Processado o arquivo: ...      a log line, as the window's list shows it
//   2026-12-13 10:30:00 [painel] Processando...        the top panel
//   2026-12-13 10:30:00 [status 2] SAT Inicializado    a status-bar panel (numbered from 1)
// Each line is flushed, so a reader of a pipe sees it at once. The stream is
// not owned and must outlive this object.
class VisorTerminal : public VisorMonitor {
  public:
    explicit VisorTerminal(std::ostream& saida);

    void MostraInforma(const std::string& texto) override;
    void AdicionaLinha(const std::string& linha) override;
    void MostraStatus(int painel, const std::string& texto) override;

  private:
    void Escreve(const std::string& texto);

    std::ostream& saida_;
};

}  // namespace monitor
