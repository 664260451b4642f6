#include "monitor/gui/MonitorComJanela.h"

#include <QTimer>
#include <chrono>

#include "monitor/core/ModulosMonitor.h"
#include "monitor/core/MonitorSAT.h"
#include "monitor/window/FrmMonitorSAT.h"
#include "monitor/window/IconeAplicacao.h"
#include "platform/core/StopRequests.h"

namespace monitor {
namespace {

// How often the event loop looks for a stop request (SIGTERM from the session or service manager).
constexpr std::chrono::milliseconds kOlhaPedidos{250};

QIcon IconeDoPrograma() {
    const auto icone = IconeAplicacao();
    QApplication::setWindowIcon(icone);
    return icone;
}

}  // namespace

MonitorComJanela::MonitorComJanela(int& argc, char** argv, std::filesystem::path pastaPrograma)
    : aplicacao_(argc, argv),
      pastaPrograma_(std::move(pastaPrograma)),
      icone_(IconeDoPrograma()),
      bandeja_(icone_) {
    QApplication::setApplicationDisplayName(QStringLiteral("Monitor SAT"));
    // Hidden in the notification area the window is still the program: closing a box then must
    // not end it. Only "Encerrar Aplicação" does.
    QApplication::setQuitOnLastWindowClosed(false);
}

MonitorComJanela::~MonitorComJanela() = default;

bool MonitorComJanela::Cria() {
    modulos_ = CriaModulos(contexto_, pastaPrograma_);
    if (!modulos_) return false;
    janela_ = std::make_unique<TFrmMonitorSAT>(bandeja_, caixas_);
    monitor_ = std::make_unique<MonitorSAT>(*modulos_, pastaPrograma_, *janela_);
    janela_->LigaRotinas(
        {[this] { return monitor_->FormShow(); }, [this] { return monitor_->Timer1Timer(); }, nullptr});
    return true;
}

std::string MonitorComJanela::CaminhoBanco() const {
    return modulos_ && modulos_->dados && modulos_->dados->conexao ? modulos_->dados->conexao->sPath
                                                                   : std::string();
}

int MonitorComJanela::Executa(platform::StopRequests& pedidos) {
    QTimer olhaPedidos;
    QObject::connect(&olhaPedidos, &QTimer::timeout, &olhaPedidos, [&pedidos] {
        // A box open (of the start-up, of a cycle) holds the request until it is answered.
        if (QApplication::activeModalWidget() == nullptr && pedidos.WaitFor(std::chrono::milliseconds(0))) {
            // exit, not quit: quit would ask the window to close, which hides it instead.
            QCoreApplication::exit(0);
        }
    });
    olhaPedidos.start(kOlhaPedidos);
    janela_->MostraCentralizada();
    return QApplication::exec();
}

}  // namespace monitor
