// The message window: its three kinds, their sizes and how each display ends.
#include "monitor/mensagem/FormMensagem.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

using monitor::TFormMensagem;

// Counts the showings and hidings of one window.
class Exibicoes : public QObject {
  public:
    // The filter is installed when the counter is built, so only showings and hidings after that
    // point are counted.
    explicit Exibicoes(QWidget& janela) { janela.installEventFilter(this); }
    // Returning false passes every event on to the window, so the counter only watches and changes
    // nothing about how the window shows or hides.
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::Show) ++mostrada;
        if (evento->type() == QEvent::Hide) ++escondida;
        return false;
    }
    int mostrada = 0;
    int escondida = 0;
};

// Searches all of the window's descendants for a label whose text matches exactly. It returns the
// first match, or nullptr when none matches, so tests assert that it is non-null before reading
// from it.
QLabel* Rotulo(TFormMensagem& mensagem, const QString& texto) {
    for (auto* rotulo : mensagem.Janela()->findChildren<QLabel*>()) {
        if (rotulo->text() == texto) return rotulo;
    }
    return nullptr;
}

// The default constructor builds the please-wait banner: 350 by 35, frameless and hidden until
// shown. A single label fills it, bold 10 pt red, on the application's button colour, and it has
// no button.
TEST(FormMensagem, ThePleaseWaitBanner) {
    TFormMensagem mensagem;
    EXPECT_EQ(mensagem.getLargura(), 350);
    EXPECT_EQ(mensagem.getAltura(), 35);
    EXPECT_EQ(mensagem.getCorFonte(), monitor::clRed);
    EXPECT_EQ(mensagem.getCorPainel(), monitor::clBtnFace);
    auto* janela = mensagem.Janela();
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->size(), QSize(350, 35));
    EXPECT_TRUE(janela->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(janela->isVisible());
    auto* display = Rotulo(mensagem, "Aguarde o processamento dos dados...");
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->geometry(), QRect(0, 0, 350, 35));
    EXPECT_TRUE(display->font().bold());
    EXPECT_EQ(display->font().pointSize(), 10);
    EXPECT_EQ(display->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // clBtnFace is compared with the application palette's Button colour, not with a fixed RGB
    // value, so the check follows whatever palette the platform gives.
    EXPECT_EQ(display->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
    EXPECT_TRUE(janela->findChildren<QPushButton*>().isEmpty());
}

// Each zero dimension is replaced on its own and any other value is kept, e.g. 0 by 150 becomes
// 350 by 150 and 550 by 0 becomes 550 by 35.
TEST(FormMensagem, ZeroSizesOfTheBannerBecome350By35) {
    struct Caso {
        int largura, altura, larguraVista, alturaVista;
    };
    for (const auto& caso :
         {Caso{0, 0, 350, 35}, Caso{0, 150, 350, 150}, Caso{550, 0, 550, 35}, Caso{550, 150, 550, 150}}) {
        TFormMensagem mensagem("Gravando...", caso.largura, caso.altura, monitor::clWhite, monitor::clSilver,
                               false);
        EXPECT_EQ(mensagem.getLargura(), caso.larguraVista);
        EXPECT_EQ(mensagem.getAltura(), caso.alturaVista);
        EXPECT_EQ(mensagem.Janela()->size(), QSize(caso.larguraVista, caso.alturaVista));
    }
}

TEST(FormMensagem, TheBannerOfTheSharedCodeWhiteOnSilver) {
    TFormMensagem mensagem("Atualizando dados do ECF", 550, 150, monitor::clWhite, monitor::clSilver, false);
    auto* display = Rotulo(mensagem, "Atualizando dados do ECF");
    ASSERT_NE(display, nullptr);
    // This constructor gives the label 14 pt, where the default banner uses 10 pt.
    EXPECT_EQ(display->font().pointSize(), 14);
    EXPECT_EQ(display->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    EXPECT_EQ(display->palette().color(QPalette::Window), QColor(192, 192, 192));
    mensagem.mostrar();
    EXPECT_TRUE(mensagem.Janela()->isVisible());
    // After destruir, Janela() returns nullptr; the second mostrar and destruir then have no
    // window to act on and must return quietly.
    mensagem.destruir();
    EXPECT_EQ(mensagem.Janela(), nullptr);
    mensagem.mostrar();  // nothing left to show
    mensagem.destruir();
}

TEST(FormMensagem, TheBannersButtonSitsInTheMiddleAndClosesIt) {
    TFormMensagem mensagem("Confira a impressora", 351, 100, monitor::clRed, monitor::clWhite, true);
    auto botoes = mensagem.Janela()->findChildren<QPushButton*>();
    ASSERT_EQ(botoes.size(), 1);
    auto* botao = botoes.front();
    EXPECT_EQ(botao->text(), "OK");
    EXPECT_EQ(botao->width(), 75);
    // Worked numbers: 351 / 2 = 175.5 gives 176, and 75 / 2 = 37.5 gives 38, so x is 138. The
    // button's top sits 20 above the bottom of the 100-high window.
    EXPECT_EQ(botao->x(), 176 - 38);  // both halves rounded half to even
    EXPECT_EQ(botao->y(), 100 - 20);
    mensagem.mostrar();
    EXPECT_TRUE(mensagem.Janela()->isVisible());
    // The click hides the window but does not destroy it: Janela() still returns it afterwards.
    botao->click();
    EXPECT_FALSE(mensagem.Janela()->isVisible());
}

// Setters store what they are given, except that zero becomes 350 or 35. Negative values are kept
// as given. The setters change only the stored values and leave the built window as it is.
TEST(FormMensagem, TheSettersStoreTheSubstitutesForZeroSizesOnly) {
    TFormMensagem mensagem;
    mensagem.setLargura(0);
    mensagem.setAltura(0);
    EXPECT_EQ(mensagem.getLargura(), 350);
    EXPECT_EQ(mensagem.getAltura(), 35);
    mensagem.setLargura(-5);
    mensagem.setAltura(600);
    mensagem.setMensagem("novo");
    mensagem.setCorFonte(monitor::clSilver);
    mensagem.setCorPainel(monitor::clWhite);
    EXPECT_EQ(mensagem.getLargura(), -5);
    EXPECT_EQ(mensagem.getAltura(), 600);
    EXPECT_EQ(mensagem.getMensagem(), "novo");
    EXPECT_EQ(mensagem.getCorFonte(), monitor::clSilver);
    EXPECT_EQ(mensagem.getCorPainel(), monitor::clWhite);
    EXPECT_EQ(mensagem.Janela()->size(), QSize(350, 35));  // the built window keeps its size
}

// The two-argument constructor sizes a dialog to its text. The label sits at (25, 25), and the
// window is the label plus 50 in each dimension, so a longer line makes it wider and a second line
// makes it taller.
TEST(FormMensagem, TheDialogGrowsWithItsMessage) {
    TFormMensagem curta("Pronto", "dialogo");
    TFormMensagem longa("Impressora fiscal sem papel: troque a bobina e tente de novo", "dialogo");
    TFormMensagem duasLinhas("Impressora fiscal sem papel\ntroque a bobina", "dialogo");
    EXPECT_GT(longa.getLargura(), curta.getLargura());
    EXPECT_GT(duasLinhas.getAltura(), curta.getAltura());
    for (auto* mensagem : {&curta, &longa, &duasLinhas}) {
        auto* janela = mensagem->Janela();
        EXPECT_EQ(janela->size(), QSize(mensagem->getLargura(), mensagem->getAltura()));
        auto* texto = Rotulo(*mensagem, QString::fromStdString(mensagem->getMensagem()));
        ASSERT_NE(texto, nullptr);
        EXPECT_TRUE(texto->font().bold());
        EXPECT_EQ(texto->width() + 50, mensagem->getLargura());
        EXPECT_EQ(texto->height() + 50, mensagem->getAltura());
        EXPECT_EQ(texto->pos(), QPoint(25, 25));
        auto* botao = janela->findChild<QPushButton*>();
        ASSERT_NE(botao, nullptr);
        // The button is 50 by 25 and centred across the window. Its top is at (height + 25) / 2 in
        // integer division, e.g. a height of 100 gives 62.
        EXPECT_EQ(botao->geometry(),
                  QRect((mensagem->getLargura() - 50) / 2, (mensagem->getAltura() + 25) / 2, 50, 25));
    }
}

TEST(FormMensagem, TheTimedDisplayOfZeroSecondsShowsAndClosesAtOnce) {
    TFormMensagem mensagem("Cupom enviado", 0, 0, monitor::clRed, monitor::clWhite, false);
    Exibicoes exibicoes(*mensagem.Janela());
    // With zero seconds, the show and the hide both happen inside the call, so exactly one of each
    // has been counted by the time it returns.
    mensagem.mostrar(0);
    EXPECT_EQ(exibicoes.mostrada, 1);
    EXPECT_EQ(exibicoes.escondida, 1);
    EXPECT_FALSE(mensagem.Janela()->isVisible());
}

TEST(FormMensagem, TheFixedDisplayWaitsForTheOkButton) {
    TFormMensagem mensagem("Redução Z emitida", "dialogo");
    bool modal = false;
    // mostrarFixo blocks in a modal loop. This zero-delay shot runs inside that loop: it records
    // whether the dialog is the active modal widget, then clicks OK, which ends the loop. Without
    // the click, mostrarFixo would never return.
    QTimer::singleShot(0, [&] {
        auto* janela = mensagem.Janela();
        modal = QApplication::activeModalWidget() == janela;
        janela->findChild<QPushButton*>()->click();  // clicou
    });
    mensagem.mostrarFixo();
    EXPECT_TRUE(modal);
    EXPECT_FALSE(mensagem.Janela()->isVisible());
}

}  // namespace
