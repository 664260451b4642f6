#pragma once
// The monitor without its window: the data modules the program owns, the
// start-up sequence run at every showing, and the processing cycle. The Qt
// window and the headless runner both drive this one object; each owns the
// timer and switches it on again after every cycle, whatever the cycle's end.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "monitor/core/VisorMonitor.h"

namespace monitor {

struct ModulosMonitor;  // TDmConexao ... TDmFiscal, created in the program's order

// Creates the data modules in their order. nullptr when the connection could
// not be opened (the person has been told why; the program then ends with a
// non-zero status).
std::unique_ptr<ModulosMonitor> CriaModulos(const std::filesystem::path& pastaPrograma);

struct OpcoesMonitor {
    // The import's pause between reading a hand-off file and deleting it, left
    // to a front end that may still hold the file open. 0 in tests and benchmarks.
    std::chrono::milliseconds esperaAntesDeApagar = std::chrono::seconds(1);
};

class MonitorSAT {
  public:
    MonitorSAT(ModulosMonitor& modulos, std::filesystem::path pastaPrograma, VisorMonitor& visor,
               OpcoesMonitor opcoes = {});
    ~MonitorSAT();
    MonitorSAT(const MonitorSAT&) = delete;
    MonitorSAT& operator=(const MonitorSAT&) = delete;

    // The start-up sequence (`FormShow`): record sets, current company, settings,
    // SAT set-up, SAT initialisation, both status panels. False when an error
    // stopped it; the error has been shown. A showing that finds the SAT
    // component initialised switches it off before the set-up and on again at
    // the initialisation step, so the new settings take effect.
    bool FormShow();

    // One processing cycle (`Timer1Timer`, then `ProcessarPedido` when a sale
    // was imported). False when an error left the cycle; the error has been
    // shown and the next cycle may run.
    bool Timer1Timer();

    bool SatInicializado() const;
    std::int32_t sIDPedido() const;

  private:
    struct Estado;
    bool ProcessarPedido();
    void Informa(const char* texto);
    void AbreVendas(int idPedido);

    std::unique_ptr<Estado> estado_;
};

}  // namespace monitor
