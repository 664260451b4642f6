// The Qt boxes: icon, title, text and buttons of each kind, and what each answer returns.
#include "monitor/window/QtUserInterface.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "tests/monitor/window/ModalBox.h"

namespace {

// Records what the message box showed, read at the moment it opened, so the checks can run after
// the box is gone.
struct CaixaVista {
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QString titulo;
    QString texto;
    QMessageBox::StandardButtons botoes;
    QMessageBox::StandardButton padrao = QMessageBox::NoButton;
};

// Reads the message box that opens next, then presses `botao` on it (or closes it with Escape).
void Responde(CaixaVista& vista, QMessageBox::StandardButton botao) {
    // The answer has to be queued before the call that opens the box. vista is captured by
    // reference and is still alive, because the caller is blocked in the modal call until the box
    // closes.
    AoAbrirCaixa([&vista, botao](QWidget& caixa) {
        auto* mensagem = qobject_cast<QMessageBox*>(&caixa);
        ASSERT_NE(mensagem, nullptr);
        vista = {mensagem->icon(), mensagem->windowTitle(), mensagem->text(), mensagem->standardButtons(),
                 mensagem->standardButton(mensagem->defaultButton())};
        if (botao == QMessageBox::NoButton) {
            // NoButton stands for closing the box without pressing any button, which a reject
            // gives.
            mensagem->reject();
        } else {
            mensagem->button(botao)->click();
        }
    });
}

TEST(QtUserInterface, ConfirmIsAQuestionWithYesAndNoTrueOnlyForYes) {
    monitor::QtUserInterface caixas;
    const std::vector<std::pair<QMessageBox::StandardButton, bool>> respostas = {
        {QMessageBox::Yes, true}, {QMessageBox::No, false}, {QMessageBox::NoButton, false}};
    for (const auto& [botao, esperado] : respostas) {
        CaixaVista vista;
        Responde(vista, botao);
        EXPECT_EQ(caixas.Confirm("Confirma o encerramento do aplicativo?", "Confirmação"), esperado) << botao;
        EXPECT_EQ(vista.icone, QMessageBox::Question);
        EXPECT_EQ(vista.titulo, "Confirmação");
        EXPECT_EQ(vista.texto, "Confirma o encerramento do aplicativo?");
        EXPECT_EQ(vista.botoes, QMessageBox::Yes | QMessageBox::No);
    }
}

TEST(QtUserInterface, EachBoxKindHasItsIconAndOneOkButton) {
    monitor::QtUserInterface caixas;
    // The plain box carries the program's name, as the program sets it at start.
    QGuiApplication::setApplicationDisplayName("Monitor SAT");
    struct Caso {
        // Each case calls one of the three box methods through a member-function pointer, so all
        // three are checked by one loop.
        void (monitor::QtUserInterface::*mostra)(const std::string&);
        QMessageBox::Icon icone;
        const char* titulo;
    };
    const std::vector<Caso> casos = {
        {&monitor::QtUserInterface::ShowMessage, QMessageBox::Information, "Monitor SAT"},
        {&monitor::QtUserInterface::ShowWarning, QMessageBox::Warning, "Aviso"},
        {&monitor::QtUserInterface::ShowError, QMessageBox::Critical, "Erro"},
    };
    for (const auto& caso : casos) {
        CaixaVista vista;
        Responde(vista, QMessageBox::Ok);
        (caixas.*caso.mostra)("Número de pedido já existe!!!");
        EXPECT_EQ(vista.icone, caso.icone);
        EXPECT_EQ(vista.titulo, caso.titulo);
        EXPECT_EQ(vista.texto, "Número de pedido já existe!!!");
        EXPECT_EQ(vista.botoes, QMessageBox::Ok);
    }
}

TEST(QtUserInterface, TheInputBoxReturnsTheTextOrNothingWhenCancelled) {
    monitor::QtUserInterface caixas;
    QString inicial;
    AoAbrirCaixa([&inicial](QWidget& caixa) {
        auto* dialogo = qobject_cast<QInputDialog*>(&caixa);
        ASSERT_NE(dialogo, nullptr);
        EXPECT_EQ(dialogo->windowTitle(), "Caixa");
        EXPECT_EQ(dialogo->labelText(), "Número do caixa");
        inicial = dialogo->textValue();
        // The text is replaced through the dialog's own line edit, as typing would do, before it
        // is accepted.
        dialogo->findChild<QLineEdit*>()->setText("002");
        dialogo->accept();
    });
    // The dialog opens with the default text shown, and an accepted dialog returns what was typed.
    EXPECT_EQ(caixas.InputBox("Caixa", "Número do caixa", "001"), std::optional<std::string>("002"));
    EXPECT_EQ(inicial, "001");

    AoAbrirCaixa([](QWidget& caixa) { qobject_cast<QDialog*>(&caixa)->reject(); });
    // A cancelled dialog returns no value, not an empty string.
    EXPECT_EQ(caixas.InputBox("Caixa", "Número do caixa", "001"), std::nullopt);
}

TEST(QtUserInterface, ProcessMessagesRunsWhatIsPending) {
    monitor::QtUserInterface caixas;
    bool rodou = false;
    // A zero-delay timer only fires once events are processed, so rodou turns true only if
    // ProcessMessages handled the pending events.
    QTimer::singleShot(0, [&rodou] { rodou = true; });
    caixas.ProcessMessages();
    EXPECT_TRUE(rodou);
}

}  // namespace
