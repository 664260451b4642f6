#pragma once

#include <string>

namespace monitor {

// What the start-up sequence and the processing cycle show to the shop: the
// window's top panel, its log and its status bar, or standard output when the
// monitor runs without a window. Texts are UTF-8.
class VisorMonitor {
  public:
    virtual ~VisorMonitor() = default;

    // The caption of `PnInforma` ("Verificando...", "Processando...", "Aguardando...").
    virtual void MostraInforma(const std::string& texto) = 0;
    // Appends one line to `MemoProcessados`.
    virtual void AdicionaLinha(const std::string& linha) = 0;
    // Panel 0 (company) or 1 (SAT state) of `StatusBar1`.
    virtual void MostraStatus(int painel, const std::string& texto) = 0;
};

}  // namespace monitor
