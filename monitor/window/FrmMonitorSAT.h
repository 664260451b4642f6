#pragma once
// The monitor's main window (`TFrmMonitorSAT`): the cycle's state on the top
// panel, the log of what was processed, the company and the SAT state in the
// status bar, the popup menu and the one-minute timer. Closing or minimising
// hides it into the notification area; only "Encerrar Aplicação" confirmed
// with Yes ends the program.
//
// The window does not know the data modules: the program gives it the
// start-up sequence and the processing cycle as routines once the monitor core
// exists (the core needs this window as its VisorMonitor, so the window comes
// first). The notification-area icon is not owned and must outlive the window.

#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <array>
#include <functional>

#include "data/ui/user_interface.h"
#include "monitor/core/VisorMonitor.h"
#include "monitor/window/IconeBandeja.h"

namespace monitor {

class TFrmMonitorSAT : public QWidget, public VisorMonitor {
  public:
    struct Rotinas {
        std::function<bool()> FormShow;     // the start-up sequence; false when an error stopped it
        std::function<bool()> Timer1Timer;  // one processing cycle; false when an error left it
        std::function<void()> Encerrar;     // ends the program; unset: QCoreApplication::exit(0)
    };

    // `caixas` shows the window's own boxes (the error that left a routine, the question before
    // ending); it must outlive the window.
    TFrmMonitorSAT(IconeBandeja& bandeja, ui::UserInterface& caixas);
    ~TFrmMonitorSAT() override;
    TFrmMonitorSAT(const TFrmMonitorSAT&) = delete;
    TFrmMonitorSAT& operator=(const TFrmMonitorSAT&) = delete;

    void LigaRotinas(Rotinas rotinas) { rotinas_ = std::move(rotinas); }

    // Shows the window in the middle of its screen (program start).
    void MostraCentralizada();

    // VisorMonitor
    void MostraInforma(const std::string& texto) override;
    void AdicionaLinha(const std::string& linha) override;
    void MostraStatus(int painel, const std::string& texto) override;

    // Window operations.
    void AdicionarIconeBandeja();
    void RemoverIconeBandeja();
    void TratarMensagemBandeja(IconeBandeja::Clique clique, QPoint cursor);
    void Minimizaraplicao1Click();
    void Visualizarmonitoramento1Click();
    void EncerrarAplicao1Click();
    // The timer's event: the processing cycle with the timer off, on again after it.
    void Timer1Timer();

    bool FPodeFechar() const { return podeFechar_; }
    // Whether a right click inside the window opens `PopupMenu1` (until the icon's right click).
    bool PopupAutomatico() const { return popupAutomatico_; }
    QString Painel(int painel) const;

    // The components, in the window's order.
    QMenu PopupMenu1;
    QAction* Minimizaraplicao1;
    QAction* Visualizarmonitoramento1;
    QAction* EncerrarAplicao1;
    QPlainTextEdit MemoProcessados;
    QLabel PnInforma;
    QStatusBar StatusBar1;
    QTimer Timer1;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void FormShow();
    // Runs a routine of the core, one at a time; an error that escapes it goes to the error box.
    void Executa(const std::function<bool()>& rotina);

    IconeBandeja& bandeja_;
    ui::UserInterface& caixas_;
    Rotinas rotinas_;
    bool podeFechar_ = false;
    bool popupAutomatico_ = true;
    bool ocupado_ = false;           // a routine of the core is running (its boxes let events in)
    bool formShowPendente_ = false;  // shown while busy: the start-up runs when the routine ends
    std::array<QLabel, 2> paineis_;
    QVBoxLayout layout_;
};

}  // namespace monitor
