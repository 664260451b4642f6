/*
 * Shows the lower layers' boxes with QMessageBox and QInputDialog; each box runs its own event
 * loop through exec and returns only when answered, and its parent is whichever window is active
 * at that moment.
 */
#include "monitor/window/QtUserInterface.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace monitor {
namespace {

QString Texto(const std::string& texto) {
    return QString::fromStdString(texto);
}

// Information, warning and error boxes: one OK button, in front of whatever window is active.
void Caixa(QMessageBox::Icon icone, const QString& titulo, const std::string& texto) {
    // With no active window the parent is null and the box stands on its own as a top-level
    // window.
    QMessageBox caixa(icone, titulo, Texto(texto), QMessageBox::Ok, QApplication::activeWindow());
    caixa.exec();
}

QString TituloDoPrograma() {
    const auto nome = QGuiApplication::applicationDisplayName();
    // An empty display name falls back to "Monitor SAT" as the title of the information box.
    return nome.isEmpty() ? QStringLiteral("Monitor SAT") : nome;
}

}  // namespace

void QtUserInterface::ShowMessage(const std::string& text) {
    Caixa(QMessageBox::Information, TituloDoPrograma(), text);
}

void QtUserInterface::ShowWarning(const std::string& text) {
    Caixa(QMessageBox::Warning, QStringLiteral("Aviso"), text);
}

void QtUserInterface::ShowError(const std::string& text) {
    Caixa(QMessageBox::Critical, QStringLiteral("Erro"), text);
}

bool QtUserInterface::Confirm(const std::string& text, const std::string& title) {
    QMessageBox caixa(QMessageBox::Question, Texto(title), Texto(text), QMessageBox::Yes | QMessageBox::No,
                      QApplication::activeWindow());
    // Enter answers Yes and Escape answers No; only Yes makes Confirm return true.
    caixa.setDefaultButton(QMessageBox::Yes);
    caixa.setEscapeButton(QMessageBox::No);
    return caixa.exec() == QMessageBox::Yes;
}

std::optional<std::string> QtUserInterface::InputBox(const std::string& title, const std::string& prompt,
                                                     const std::string& initial) {
    bool aceito = false;
    const auto texto = QInputDialog::getText(QApplication::activeWindow(), Texto(title), Texto(prompt),
                                             QLineEdit::Normal, Texto(initial), &aceito);
    // Cancel gives no value, while an accepted empty field gives an empty string, so callers can
    // tell the two apart.
    if (!aceito) return std::nullopt;
    return texto.toStdString();
}

void QtUserInterface::ProcessMessages() {
    // Delivers the events already pending and returns without waiting for new ones, so the window
    // can repaint during long work.
    QCoreApplication::processEvents();
}

}  // namespace monitor
