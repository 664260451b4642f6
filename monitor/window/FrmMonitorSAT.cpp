#include "monitor/window/FrmMonitorSAT.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <exception>

#include "data/ui/user_interface.h"
#include "data/util/Library.h"

namespace monitor {
namespace {

constexpr int kIntervaloTimer = 60000;

QFont FonteSansSerif() {
    QFont fonte;
    fonte.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
    return fonte;
}

QString Texto(const std::string& texto) {
    return QString::fromStdString(texto);
}

}  // namespace

TFrmMonitorSAT::TFrmMonitorSAT(IconeBandeja& bandeja, ui::UserInterface& caixas)
    : bandeja_(bandeja), caixas_(caixas) {
    // A close box only: the window goes to the notification area, it is never minimised or maximised.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("VELMORIA 16 - MONITOR SAT"));
    auto fonte = FonteSansSerif();
    fonte.setPointSize(8);
    setFont(fonte);

    Minimizaraplicao1 = PopupMenu1.addAction(QStringLiteral("Minimizar aplicação"));
    Visualizarmonitoramento1 = PopupMenu1.addAction(QStringLiteral("Visualizar monitoramento"));
    PopupMenu1.addSeparator();
    EncerrarAplicao1 = PopupMenu1.addAction(QStringLiteral("Encerrar Aplicação"));
    QObject::connect(Minimizaraplicao1, &QAction::triggered, this, [this] { Minimizaraplicao1Click(); });
    QObject::connect(Visualizarmonitoramento1, &QAction::triggered, this,
                     [this] { Visualizarmonitoramento1Click(); });
    QObject::connect(EncerrarAplicao1, &QAction::triggered, this, [this] { EncerrarAplicao1Click(); });

    MemoProcessados.setReadOnly(true);
    // The memo's own menu (copy, select all) gives way to the window's popup menu.
    MemoProcessados.setContextMenuPolicy(Qt::NoContextMenu);

    PnInforma.setText(QStringLiteral("Aguardando..."));
    PnInforma.setFixedHeight(41);
    PnInforma.setAlignment(Qt::AlignCenter);
    PnInforma.setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto fonteInforma = FonteSansSerif();
    fonteInforma.setPixelSize(24);
    fonteInforma.setBold(true);
    PnInforma.setFont(fonteInforma);
    auto cores = PnInforma.palette();
    cores.setColor(QPalette::WindowText, Qt::red);
    PnInforma.setPalette(cores);

    // The last panel runs to the bar's right end, as a status bar's last panel does.
    paineis_[0].setFixedWidth(280);
    paineis_[1].setMinimumWidth(50);
    StatusBar1.addWidget(&paineis_[0]);
    StatusBar1.addWidget(&paineis_[1], 1);
    StatusBar1.setSizeGripEnabled(false);

    layout_.setContentsMargins(0, 0, 0, 0);
    layout_.setSpacing(0);
    layout_.addWidget(&PnInforma);
    layout_.addWidget(&MemoProcessados, 1);
    layout_.addWidget(&StatusBar1);
    setLayout(&layout_);
    resize(444, 264);

    Timer1.setInterval(kIntervaloTimer);
    QObject::connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1.start();

    bandeja_.DefineAoClicar(
        [this](IconeBandeja::Clique clique, QPoint cursor) { TratarMensagemBandeja(clique, cursor); });
}

TFrmMonitorSAT::~TFrmMonitorSAT() {
    bandeja_.DefineAoClicar(nullptr);
}

void TFrmMonitorSAT::MostraCentralizada() {
    if (const auto* tela = QGuiApplication::primaryScreen(); tela != nullptr) {
        auto area = frameGeometry();
        area.moveCenter(tela->availableGeometry().center());
        move(area.topLeft());
    }
    show();
}

void TFrmMonitorSAT::MostraInforma(const std::string& texto) {
    PnInforma.setText(Texto(texto));
}

void TFrmMonitorSAT::AdicionaLinha(const std::string& linha) {
    MemoProcessados.appendPlainText(Texto(linha));
}

void TFrmMonitorSAT::MostraStatus(int painel, const std::string& texto) {
    if (painel >= 0 && painel < static_cast<int>(paineis_.size())) paineis_[painel].setText(Texto(texto));
}

QString TFrmMonitorSAT::Painel(int painel) const {
    return painel >= 0 && painel < static_cast<int>(paineis_.size()) ? paineis_[painel].text() : QString();
}

void TFrmMonitorSAT::AdicionarIconeBandeja() {
    // Without a notification area there would be no way back to a hidden window: it stays on the screen.
    if (!bandeja_.Disponivel()) return;
    if (!bandeja_.Presente()) bandeja_.Adiciona();
    hide();
}

void TFrmMonitorSAT::RemoverIconeBandeja() {
    bandeja_.Remove();
}

void TFrmMonitorSAT::TratarMensagemBandeja(IconeBandeja::Clique clique, QPoint cursor) {
    switch (clique) {
        case IconeBandeja::Clique::BotaoDireito:
            PopupMenu1.popup(cursor);
            popupAutomatico_ = false;
            break;
        case IconeBandeja::Clique::DuploClique:
            show();
            RemoverIconeBandeja();
            break;
        default:
            break;
    }
}

void TFrmMonitorSAT::Minimizaraplicao1Click() {
    AdicionarIconeBandeja();
}

void TFrmMonitorSAT::Visualizarmonitoramento1Click() {
    show();
    raise();
    activateWindow();
}

void TFrmMonitorSAT::EncerrarAplicao1Click() {
    if (!util::Confirma(caixas_, "Confirma o encerramento do aplicativo?")) return;
    podeFechar_ = true;
    close();
    if (rotinas_.Encerrar) {
        rotinas_.Encerrar();
    } else {
        // exit, not quit: quit would first ask every window to close, and this one refuses.
        QCoreApplication::exit(0);
    }
}

void TFrmMonitorSAT::Timer1Timer() {
    // A tick while the start-up sequence waits on one of its boxes: the next tick will do.
    if (ocupado_) return;
    Timer1.stop();
    Executa(rotinas_.Timer1Timer);
    // Always on again, whatever the cycle's end: an error that stopped the timer would silently
    // stop every later sale from being issued.
    Timer1.start();
}

void TFrmMonitorSAT::FormShow() {
    if (ocupado_) {
        formShowPendente_ = true;
        return;
    }
    Executa(rotinas_.FormShow);
}

void TFrmMonitorSAT::Executa(const std::function<bool()>& rotina) {
    if (!rotina) return;
    ocupado_ = true;
    try {
        rotina();
    } catch (const std::exception& erro) {
        caixas_.ShowError(erro.what());
    } catch (...) {
        caixas_.ShowError("Erro inesperado.");
    }
    ocupado_ = false;
    if (formShowPendente_) {
        formShowPendente_ = false;
        if (isVisible()) Executa(rotinas_.FormShow);
    }
}

void TFrmMonitorSAT::closeEvent(QCloseEvent* event) {
    if (podeFechar_) {
        event->accept();
        return;
    }
    event->ignore();
    AdicionarIconeBandeja();
}

void TFrmMonitorSAT::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window system's own showings (a restore) are not showings by the program.
    if (!event->spontaneous()) FormShow();
}

void TFrmMonitorSAT::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const auto estado = windowState();
    if ((estado & Qt::WindowMaximized) != 0) {
        setWindowState(estado & ~Qt::WindowMaximized);
        show();
    } else if ((estado & Qt::WindowMinimized) != 0 && bandeja_.Disponivel()) {
        // Minimising goes to the notification area; with none the window manager keeps it.
        setWindowState(estado & ~Qt::WindowMinimized);
        hide();
        AdicionarIconeBandeja();
    }
}

void TFrmMonitorSAT::contextMenuEvent(QContextMenuEvent* event) {
    if (popupAutomatico_) PopupMenu1.popup(event->globalPos());
    event->accept();
}

}  // namespace monitor
