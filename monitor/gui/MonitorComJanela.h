#pragma once
// The monitor run with its window: the application object first, the Qt boxes
// and the context that shows them, then the data modules, the window and the core that the window
// drives. One per process, on the main thread; everything it makes lives until
// it goes, the core before the window it writes on, the modules last.

#include <QApplication>
#include <QIcon>
#include <filesystem>
#include <memory>
#include <string>

#include "data/recordset/Contexto.h"
#include "monitor/window/BandejaSistema.h"
#include "monitor/window/QtUserInterface.h"

namespace platform {
class StopRequests;
}

namespace monitor {

struct ModulosMonitor;
class MonitorSAT;
class TFrmMonitorSAT;

class MonitorComJanela {
  public:
    // `argc` and `argv` must outlive this object (the application object keeps them).
    MonitorComJanela(int& argc, char** argv, std::filesystem::path pastaPrograma);
    ~MonitorComJanela();
    MonitorComJanela(const MonitorComJanela&) = delete;
    MonitorComJanela& operator=(const MonitorComJanela&) = delete;

    // Creates the data modules, the window and the core. False when the connection could not be
    // opened (the person has been told why).
    bool Cria();

    // Shows the window centred (its start-up sequence runs) and runs the event loop until the
    // program is ended from the menu or a stop request arrives between two pieces of work.
    int Executa(platform::StopRequests& pedidos);

    // After Cria.
    TFrmMonitorSAT& Janela() { return *janela_; }
    MonitorSAT& Monitor() { return *monitor_; }
    // The database the connection opened (config.ini's PATH).
    std::string CaminhoBanco() const;

  private:
    QApplication aplicacao_;
    QtUserInterface caixas_;
    // The program's context: the connection, company and clock of the modules, the Qt boxes.
    db::Contexto contexto_{caixas_};
    std::filesystem::path pastaPrograma_;
    QIcon icone_;
    BandejaSistema bandeja_;
    std::unique_ptr<ModulosMonitor> modulos_;
    std::unique_ptr<TFrmMonitorSAT> janela_;
    std::unique_ptr<MonitorSAT> monitor_;
};

}  // namespace monitor
