/*
 * Builds and shows the notices with Qt widgets. Each constructor emplaces in Controles only the
 * controls its kind uses. The two banner constructors set size and colours, then call MontaBanner
 * for a frame, a centred label and an optional OK button. The dialog constructor sizes itself
 * around a bold label and lays out its own OK button. Both kinds are centred on the primary
 * screen, both OK buttons call clicou, and after destruir resets Controles every show or close
 * operation returns at once.
 */
#include "monitor/mensagem/FormMensagem.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

namespace monitor {

// The window and its controls; the controls are destroyed before the window that holds them.
struct TFormMensagem::Controles {
    QDialog formMensagem;
    std::optional<QFrame> borda;
    std::optional<QLabel> display;
    std::optional<QPushButton> botao;
    std::optional<QLabel> texto;
    std::optional<QPushButton> button;
};

namespace {

// Centres the window on the primary screen's geometry. With no primary screen the window keeps its
// position.
void Centraliza(QWidget& janela) {
    if (const auto* tela = QGuiApplication::primaryScreen(); tela != nullptr) {
        QRect area(QPoint(0, 0), janela.size());
        area.moveCenter(tela->geometry().center());
        janela.move(area.topLeft());
    }
}

}  // namespace

QColor CorQt(TColor cor) {
    const auto valor = static_cast<std::uint32_t>(cor);
    // Any theme value maps to the button face colour. Other values are split byte by byte:
    // clSilver 12632256 (0xC0C0C0) gives QColor(192, 192, 192), and clRed gives (255, 0, 0).
    if ((valor >> 24) == 0xFF) {
        // Theme colours: only the button face is used by the notices.
        return QApplication::palette().color(QPalette::Button);
    }
    return QColor(static_cast<int>(valor & 0xFF), static_cast<int>((valor >> 8) & 0xFF),
                  static_cast<int>((valor >> 16) & 0xFF));
}

TFormMensagem::TFormMensagem() : formMensagem(std::make_unique<Controles>()) {
    setLargura(350);
    setAltura(35);
    setCorFonte(clRed);
    setCorPainel(clBtnFace);
    MontaBanner(QStringLiteral("Aguarde o processamento dos dados..."), 10, false);
}

// setLargura and setAltura turn a zero into 350 and 35 before MontaBanner reads them.
TFormMensagem::TFormMensagem(const std::string& pMensagem, int pLargura, int pAltura, TColor pCorFonte,
                             TColor pCorPainel, bool pBotao)
    : formMensagem(std::make_unique<Controles>()) {
    setMensagem(pMensagem);
    setLargura(pLargura);
    setAltura(pAltura);
    setCorFonte(pCorFonte);
    setCorPainel(pCorPainel);
    MontaBanner(QString::fromStdString(mensagem), 14, pBotao);
}

TFormMensagem::TFormMensagem(const std::string& pMensagem, const std::string& /*pTipoJanela*/)
    : formMensagem(std::make_unique<Controles>()) {
    setMensagem(pMensagem);
    auto& janela = formMensagem->formMensagem;
    janela.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);

    auto& texto = formMensagem->texto.emplace(QString::fromStdString(mensagem), &janela);
    auto fonte = texto.font();
    fonte.setBold(true);
    texto.setFont(fonte);
    texto.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label gets its size hint plus 30 by 60, the window gets 50 more each way, and the label
    // is centred. A 200×20 hint gives a 230×80 label in a 280×130 window, placed at (25, 25).
    const auto medida = texto.sizeHint();
    texto.resize(medida.width() + 30, medida.height() + 60);
    texto.move(10, texto.y());

    setLargura(texto.width() + 50);
    setAltura(texto.height() + 50);
    janela.setFixedSize(largura, altura);
    texto.move((largura - texto.width()) / 2, (altura - texto.height()) / 2);

    auto& button = formMensagem->button.emplace(QStringLiteral("OK"), &janela);
    // In that 280×130 window, the 50×25 button sits at (115, 77).
    button.setGeometry((largura - 50) / 2, (altura + 25) / 2, 50, 25);
    QObject::connect(&button, &QPushButton::clicked, &janela, [this] { clicou(); });
    Centraliza(janela);
}

TFormMensagem::~TFormMensagem() = default;

void TFormMensagem::MontaBanner(const QString& titulo, int pontos, bool comBotao) {
    auto& janela = formMensagem->formMensagem;
    janela.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    janela.setFixedSize(largura, altura);

    // The frame and the label both cover the whole window. The label is created later, so it is
    // stacked over the frame.
    auto& borda = formMensagem->borda.emplace(&janela);
    borda.setFrameStyle(QFrame::Box | QFrame::Plain);
    borda.setGeometry(0, 0, largura, altura);

    auto& display = formMensagem->display.emplace(titulo, &janela);
    display.setGeometry(0, 0, largura, altura);
    display.setAlignment(Qt::AlignCenter);
    display.setFrameStyle(QFrame::Panel | QFrame::Raised);
    display.setAutoFillBackground(true);
    auto cores = display.palette();
    cores.setColor(QPalette::Window, CorQt(corPainel));
    cores.setColor(QPalette::WindowText, CorQt(corFonte));
    display.setPalette(cores);
    auto fonte = display.font();
    fonte.setBold(true);
    fonte.setPointSize(pontos);
    display.setFont(fonte);

    if (comBotao) {
        // Nobody asks for this button; it closes the notice, as the dialog's button does.
        constexpr int kLarguraBotao = 75;
        auto& botao = formMensagem->botao.emplace(QStringLiteral("OK"), &janela);
        // Centres the 75-pixel button. For largura 350, lrint(175.0) − lrint(37.5) is 175 − 38 =
        // 137 under the default round-to-nearest-even mode.
        const auto esquerda = std::lrint(largura / 2.0) - std::lrint(kLarguraBotao / 2.0);
        botao.setGeometry(static_cast<int>(esquerda), altura - 20, kLarguraBotao, botao.sizeHint().height());
        botao.setFocus();
        QObject::connect(&botao, &QPushButton::clicked, &janela, [this] { clicou(); });
    }
    Centraliza(janela);
}

QDialog* TFormMensagem::Janela() const {
    return formMensagem ? &formMensagem->formMensagem : nullptr;
}

void TFormMensagem::mostrar() {
    if (!formMensagem) return;
    formMensagem->formMensagem.show();
    formMensagem->formMensagem.repaint();
}

// The event loop is not served while the thread sleeps, so the window shows only what the repaint
// drew.
void TFormMensagem::mostrar(int pSegundos) {
    if (!formMensagem) return;
    mostrar();
    // The notice is meant to hold the program: nothing else runs meanwhile.
    std::this_thread::sleep_for(std::chrono::seconds(pSegundos));
    formMensagem->formMensagem.close();
}

void TFormMensagem::mostrarFixo() {
    if (!formMensagem) return;
    auto& janela = formMensagem->formMensagem;
    janela.raise();
    janela.activateWindow();
    // exec runs a local event loop and blocks until the window is closed, for example by clicou.
    janela.exec();
}

void TFormMensagem::destruir() {
    if (!formMensagem) return;
    formMensagem->formMensagem.repaint();
    formMensagem.reset();
}

void TFormMensagem::clicou() {
    if (formMensagem) formMensagem->formMensagem.close();
}

}  // namespace monitor
