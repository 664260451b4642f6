// The monitor window on the offscreen platform, with a notification area of the
// test's own (the offscreen and Xvfb desktops have none) and the boxes recorded.
#include "monitor/window/FrmMonitorSAT.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QTimer>
#include <stdexcept>

#include "data/ui/ScriptedUserInterface.h"
#include "tests/monitor/window/FakeBandeja.h"

namespace {

using Clique = monitor::IconeBandeja::Clique;
using Kind = ui::ScriptedUserInterface::Kind;

// Each test gets a window wired to three counting routines, so it can see how often the window ran
// its start-up, cycle and end routines.
class JanelaMonitor : public ::testing::Test {
  protected:
    JanelaMonitor() : janela_(bandeja_, caixas_) {
        // The start-up and cycle routines must return a bool, and here they always return true,
        // because a count raised from zero is never zero; the third routine only counts the times
        // the program was ended.
        janela_.LigaRotinas({[this] { return ++inicios_ > 0; }, [this] { return ++ciclos_ > 0; },
                             [this] { ++encerramentos_; }});
    }
    // The destructor body runs before the members are destroyed, so a menu a test left open is
    // closed while the window still exists.
    ~JanelaMonitor() override { janela_.PopupMenu1.close(); }

    // A right click inside the window, where the log is, as the window system delivers it.
    void CliqueDireitoNaJanela() {
        // A scroll area's mouse events arrive on its viewport, so the event goes there. It carries
        // the point (10, 10) both as a local position and mapped to screen coordinates.
        auto* alvo = janela_.MemoProcessados.viewport();
        const QPoint local(10, 10);
        QContextMenuEvent evento(QContextMenuEvent::Mouse, local, alvo->mapToGlobal(local));
        QApplication::sendEvent(alvo, &evento);
    }

    // Declaration order matters: the window keeps references to the notification area and the box
    // recorder, so both are declared, and built, before it, and destroyed after it.
    FakeBandeja bandeja_;
    ui::ScriptedUserInterface caixas_;
    monitor::TFrmMonitorSAT janela_;
    int inicios_ = 0;
    int ciclos_ = 0;
    int encerramentos_ = 0;
};

TEST_F(JanelaMonitor, AsCreated) {
    EXPECT_EQ(janela_.windowTitle(), "VELMORIA 16 - MONITOR SAT");
    // The fixed 444 by 264 size and the close-only title bar are what later tests check against
    // after minimising or maximising.
    EXPECT_EQ(janela_.size(), QSize(444, 264));
    const auto flags = janela_.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    EXPECT_EQ(janela_.PnInforma.text(), "Aguardando...");
    EXPECT_EQ(janela_.PnInforma.height(), 41);
    EXPECT_TRUE(janela_.PnInforma.font().bold());
    EXPECT_EQ(janela_.PnInforma.font().pixelSize(), 24);
    EXPECT_EQ(janela_.PnInforma.palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(janela_.MemoProcessados.isReadOnly());
    EXPECT_TRUE(janela_.MemoProcessados.toPlainText().isEmpty());
    // The status bar has two panels, numbered 0 and 1, and both start empty.
    EXPECT_TRUE(janela_.Painel(0).isEmpty());
    EXPECT_TRUE(janela_.Painel(1).isEmpty());

    const auto acoes = janela_.PopupMenu1.actions();
    ASSERT_EQ(acoes.size(), 4);
    EXPECT_EQ(acoes[0]->text(), "Minimizar aplicação");
    EXPECT_EQ(acoes[1]->text(), "Visualizar monitoramento");
    EXPECT_TRUE(acoes[2]->isSeparator());
    EXPECT_EQ(acoes[3]->text(), "Encerrar Aplicação");

    // One minute, in milliseconds; the timer already runs on a window that was never shown.
    EXPECT_EQ(janela_.Timer1.interval(), 60000);
    EXPECT_TRUE(janela_.Timer1.isActive());
    EXPECT_FALSE(janela_.FPodeFechar());
    EXPECT_EQ(inicios_, 0);  // nothing runs before the window is shown
}

TEST_F(JanelaMonitor, TheLayoutFillsTheClientArea) {
    janela_.MostraCentralizada();
    // The 41-pixel panel sits at the top. QRect::bottom() is top + height - 1, hence the "+ 1"
    // below: the log starts at 41 and ends one pixel above the bar, and the bar's last row is 263,
    // so 263 + 1 = 264 is the client height.
    EXPECT_EQ(janela_.PnInforma.geometry(), QRect(0, 0, 444, 41));
    const auto memo = janela_.MemoProcessados.geometry();
    const auto barra = janela_.StatusBar1.geometry();
    EXPECT_EQ(memo.top(), 41);
    EXPECT_EQ(memo.bottom() + 1, barra.top());
    EXPECT_EQ(barra.bottom() + 1, 264);
    EXPECT_EQ(memo.width(), 444);
}

TEST_F(JanelaMonitor, TheCoreWritesOnThePanelTheLogAndTheStatusBar) {
    janela_.MostraInforma("Verificando...");
    janela_.AdicionaLinha("Processado o arquivo: /loja/txt/venda.txt");
    janela_.AdicionaLinha("Gerado SAT do pedido: 7");
    janela_.MostraStatus(0, "Empresa: 1 - Loja Ação Ltda");
    janela_.MostraStatus(1, "SAT Inicializado");
    // There is no panel 2, so the checks below show only that panels 0 and 1 keep their own texts.
    janela_.MostraStatus(2, "ignorado");
    EXPECT_EQ(janela_.PnInforma.text(), "Verificando...");
    // Added lines are joined by a newline, with none after the last one.
    EXPECT_EQ(janela_.MemoProcessados.toPlainText(),
              "Processado o arquivo: /loja/txt/venda.txt\nGerado SAT do pedido: 7");
    EXPECT_EQ(janela_.Painel(0), "Empresa: 1 - Loja Ação Ltda");
    EXPECT_EQ(janela_.Painel(1), "SAT Inicializado");
}

TEST_F(JanelaMonitor, TheCloseBoxHidesAndAddsExactlyOneIcon) {
    janela_.MostraCentralizada();
    ASSERT_TRUE(janela_.isVisible());
    // close() returning false means the close was refused: the window hides instead, and one icon
    // goes into the tray.
    EXPECT_FALSE(janela_.close());
    EXPECT_FALSE(janela_.isVisible());
    // The fake counts every Adiciona call, so a second one would show here as 2 and not stay at 1.
    EXPECT_EQ(bandeja_.icones, 1);
    EXPECT_FALSE(janela_.FPodeFechar());
    EXPECT_EQ(encerramentos_, 0);

    // Shown again from the menu the icon stays; hiding once more adds no second icon.
    janela_.Visualizarmonitoramento1->trigger();
    EXPECT_TRUE(janela_.isVisible());
    EXPECT_EQ(bandeja_.icones, 1);
    EXPECT_FALSE(janela_.close());
    EXPECT_EQ(bandeja_.icones, 1);
    // Minimising from the menu hides the window the same way, and the icon is still counted once.
    janela_.Minimizaraplicao1->trigger();
    EXPECT_FALSE(janela_.isVisible());
    EXPECT_EQ(bandeja_.icones, 1);
}

TEST_F(JanelaMonitor, MinimisingHidesIntoTheTrayAndTheWindowIsNeverMinimised) {
    janela_.MostraCentralizada();
    // A minimise request from the window manager becomes a hide into the tray, and the window does
    // not keep the minimised state.
    janela_.setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(janela_.isVisible());
    EXPECT_FALSE(janela_.isMinimized());
    EXPECT_EQ(bandeja_.icones, 1);
}

TEST_F(JanelaMonitor, MaximisingOnlyShowsTheWindow) {
    janela_.MostraCentralizada();
    // A maximise request leaves the window shown at its fixed size, and not maximised.
    janela_.setWindowState(Qt::WindowMaximized);
    EXPECT_TRUE(janela_.isVisible());
    EXPECT_FALSE(janela_.isMaximized());
    EXPECT_EQ(janela_.size(), QSize(444, 264));
}

TEST_F(JanelaMonitor, NoToTheConfirmationChangesNothing) {
    janela_.MostraCentralizada();
    // The recorder answers the next confirmation box with No.
    caixas_.QueueConfirm(false);
    janela_.EncerrarAplicao1->trigger();

    ASSERT_EQ(caixas_.Calls().size(), 1u);
    EXPECT_EQ(caixas_.Calls()[0].kind, Kind::Confirm);
    EXPECT_EQ(caixas_.Calls()[0].text, "Confirma o encerramento do aplicativo?");
    EXPECT_EQ(caixas_.Calls()[0].title, "Confirmação");
    EXPECT_FALSE(janela_.FPodeFechar());
    EXPECT_TRUE(janela_.isVisible());
    // No icon was ever added, because the window was never hidden. The one start-up is the one
    // from showing it.
    EXPECT_EQ(bandeja_.icones, 0);
    EXPECT_TRUE(janela_.Timer1.isActive());
    EXPECT_EQ(encerramentos_, 0);
    EXPECT_EQ(inicios_, 1);
}

TEST_F(JanelaMonitor, YesClosesTheWindowAndEndsTheProgram) {
    janela_.MostraCentralizada();
    // The window hides, so the confirmation below comes while the window is out of sight.
    janela_.Minimizaraplicao1->trigger();  // asked from the icon's menu, the window hidden
    caixas_.QueueConfirm(true);
    janela_.EncerrarAplicao1->trigger();
    EXPECT_TRUE(janela_.FPodeFechar());
    EXPECT_FALSE(janela_.isVisible());
    // The end routine runs once, when the answer is Yes.
    EXPECT_EQ(encerramentos_, 1);
}

TEST(JanelaMonitorPrograma, YesEndsTheEventLoop) {
    FakeBandeja bandeja;
    ui::ScriptedUserInterface caixas;
    // With no routines given, ending quits the application's event loop, so this test runs the
    // real loop.
    monitor::TFrmMonitorSAT janela(bandeja, caixas);  // no routines: ending quits the application
    janela.MostraCentralizada();
    caixas.QueueConfirm(true);
    // The trigger is queued so that it runs inside exec(); exec() then returns 0 when the window
    // ends the program.
    QTimer::singleShot(0, &janela, [&janela] { janela.EncerrarAplicao1->trigger(); });
    // Should the program not end, the run still ends, with a code the test refuses.
    QTimer::singleShot(30000, &janela, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(janela.FPodeFechar());
}

TEST_F(JanelaMonitor, TheIconsRightClickOpensTheMenuThenTheWindowsOwnMenuIsOff) {
    janela_.MostraCentralizada();
    CliqueDireitoNaJanela();
    // While the window is shown, its own right click opens the menu.
    EXPECT_TRUE(janela_.PopupMenu1.isVisible());
    janela_.PopupMenu1.close();

    janela_.Minimizaraplicao1->trigger();
    bandeja_.Clica(Clique::BotaoDireito, QPoint(200, 150));
    EXPECT_TRUE(janela_.PopupMenu1.isVisible());
    // A right click on the icon opens the menu at the cursor the tray reports, and turns off the
    // window's automatic menu.
    EXPECT_EQ(janela_.PopupMenu1.pos(), QPoint(200, 150));
    EXPECT_FALSE(janela_.PopupAutomatico());
    janela_.PopupMenu1.close();

    // The window stays where it was; shown again, its right click opens nothing.
    EXPECT_FALSE(janela_.isVisible());
    EXPECT_EQ(bandeja_.icones, 1);
    janela_.Visualizarmonitoramento1->trigger();
    CliqueDireitoNaJanela();
    EXPECT_FALSE(janela_.PopupMenu1.isVisible());
}

// A double click on the icon reverses the hide. The start-up count reaches 2: one from
// MostraCentralizada and one from this showing.
TEST_F(JanelaMonitor, TheIconsDoubleClickShowsTheWindowAndRemovesTheIcon) {
    janela_.MostraCentralizada();
    janela_.Minimizaraplicao1->trigger();
    ASSERT_EQ(bandeja_.icones, 1);
    bandeja_.Clica(Clique::DuploClique);
    EXPECT_TRUE(janela_.isVisible());
    EXPECT_EQ(bandeja_.icones, 0);
    EXPECT_EQ(inicios_, 2);  // the start-up sequence ran on this showing too
}

TEST_F(JanelaMonitor, OtherClicksOnTheIconDoNothing) {
    janela_.MostraCentralizada();
    janela_.Minimizaraplicao1->trigger();
    // A single click and any other click are ignored: the window, the menu, the automatic menu and
    // the icon all stay as they were.
    for (const auto clique : {Clique::Simples, Clique::Outro}) {
        bandeja_.Clica(clique);
        EXPECT_FALSE(janela_.isVisible());
        EXPECT_FALSE(janela_.PopupMenu1.isVisible());
        EXPECT_TRUE(janela_.PopupAutomatico());
        EXPECT_EQ(bandeja_.icones, 1);
    }
    EXPECT_EQ(inicios_, 1);
}

TEST_F(JanelaMonitor, TheStartUpRunsOnEveryShowingOnly) {
    janela_.MostraCentralizada();
    EXPECT_EQ(inicios_, 1);
    // The menu only triggers a start-up when it actually shows a hidden window.
    janela_.Visualizarmonitoramento1->trigger();  // already shown: no new showing
    EXPECT_EQ(inicios_, 1);
    // close() hides the window into the tray, so the next trigger is a new showing and the count
    // becomes 2.
    janela_.close();
    janela_.Visualizarmonitoramento1->trigger();
    EXPECT_EQ(inicios_, 2);
}

TEST_F(JanelaMonitor, WithoutANotificationAreaTheWindowStaysReachable) {
    // With no notification area available, the window refuses to close and stays visible, and
    // minimising from the menu does nothing.
    bandeja_.disponivel = false;
    janela_.MostraCentralizada();
    EXPECT_FALSE(janela_.close());
    EXPECT_TRUE(janela_.isVisible());
    janela_.Minimizaraplicao1->trigger();
    EXPECT_TRUE(janela_.isVisible());
    EXPECT_EQ(bandeja_.icones, 0);
    // Minimised by the window manager, it stays where the window manager put it.
    janela_.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(janela_.isVisible());
    EXPECT_TRUE(janela_.isMinimized());
    EXPECT_EQ(inicios_, 1);
}

// Whatever way a cycle ends, the timer is off while it runs and on again after it.
TEST_F(JanelaMonitor, TheTimerIsOffDuringACycleAndAlwaysOnAfterIt) {
    // Each case sets how the cycle ends (fim) and which error-box texts are expected (erros). An
    // exception that leaves the cycle is shown as an error box with its message.
    struct Caso {
        const char* nome;
        std::function<bool()> fim;
        std::vector<std::string> erros;
    };
    const std::vector<Caso> casos = {
        {"to its end", [] { return true; }, {}},
        {"error shown by the core", [] { return false; }, {}},
        {"error that escaped the core",
         []() -> bool { throw std::runtime_error("FiscalSAT não foi inicializado corretamente"); },
         {"FiscalSAT não foi inicializado corretamente"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Calls from the previous case are cleared, so each case sees only its own error boxes.
        caixas_.ClearCalls();
        bool ligadoDurante = true;
        // Only a cycle routine is set; it records whether the timer was running while it ran.
        janela_.LigaRotinas({nullptr,
                             [&] {
                                 ligadoDurante = janela_.Timer1.isActive();
                                 return caso.fim();
                             },
                             nullptr});
        // The tick handler is called directly, so no one has to wait a minute.
        janela_.Timer1Timer();
        EXPECT_FALSE(ligadoDurante);
        EXPECT_TRUE(janela_.Timer1.isActive());
        // After every kind of end, the timer is restarted with the same one-minute interval.
        EXPECT_EQ(janela_.Timer1.interval(), 60000);
        EXPECT_EQ(caixas_.Texts(Kind::Error), caso.erros);
    }
}

TEST_F(JanelaMonitor, TheTimersTickRunsTheCycle) {
    janela_.Timer1.setInterval(0);  // no waiting a minute in a test: the next pass of the loop
    janela_.LigaRotinas({nullptr,
                         [this] {
                             ++ciclos_;
                             // The cycle puts the minute back, so the timer started again after
                             // the cycle does not fire on the next pass of the loop.
                             janela_.Timer1.setInterval(60000);
                             return true;
                         },
                         nullptr});
    while (ciclos_ == 0) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(ciclos_, 1);
    EXPECT_TRUE(janela_.Timer1.isActive());
}

TEST_F(JanelaMonitor, ATickDuringTheStartUpWaitsForTheNextOne) {
    janela_.LigaRotinas({[this] {
                             ++inicios_;
                             // A tick that comes while the start-up is still running is dropped:
                             // the cycle never runs, and the timer is left running for the next
                             // tick.
                             janela_.Timer1Timer();  // as a tick would while a start-up box is open
                             return true;
                         },
                         [this] { return ++ciclos_ > 0; }, nullptr});
    janela_.MostraCentralizada();
    EXPECT_EQ(inicios_, 1);
    EXPECT_EQ(ciclos_, 0);
    EXPECT_TRUE(janela_.Timer1.isActive());
}

TEST_F(JanelaMonitor, AShowingDuringACycleRunsTheStartUpAfterIt) {
    janela_.MostraCentralizada();
    janela_.Minimizaraplicao1->trigger();
    std::vector<std::string> ordem;
    janela_.LigaRotinas({[&] {
                             ordem.push_back("inicio");
                             return true;
                         },
                         [&] {
                             ordem.push_back("ciclo");
                             // A double click during the cycle shows the window at once, but the
                             // start-up waits until the cycle has returned, as the recorded order
                             // shows.
                             bandeja_.Clica(Clique::DuploClique);  // while a cycle's box is open
                             ordem.push_back("fim do ciclo");
                             return true;
                         },
                         nullptr});
    janela_.Timer1Timer();
    EXPECT_EQ(ordem, (std::vector<std::string>{"ciclo", "fim do ciclo", "inicio"}));
    EXPECT_TRUE(janela_.isVisible());
}

TEST_F(JanelaMonitor, AnErrorThatEscapesTheStartUpIsShownAndTheWindowStaysUsable) {
    janela_.LigaRotinas({[]() -> bool { throw std::runtime_error("Biblioteca do SAT não encontrada"); },
                         [this] { return ++ciclos_ > 0; }, nullptr});
    janela_.MostraCentralizada();
    // An exception from the start-up becomes one error box with its message, and the window stays
    // visible with its timer running.
    EXPECT_EQ(caixas_.Texts(Kind::Error), std::vector<std::string>{"Biblioteca do SAT não encontrada"});
    EXPECT_TRUE(janela_.isVisible());
    EXPECT_TRUE(janela_.Timer1.isActive());
    // The cycle still runs on the next tick after the failed start-up.
    janela_.Timer1Timer();
    EXPECT_EQ(ciclos_, 1);
}

}  // namespace
