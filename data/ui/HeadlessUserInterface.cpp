/*
 * Turns each box into one 'KIND: text' line on the chosen stream, standard error by default.
 * std::endl flushes every line, so each shows at once. Confirm and InputBox never wait: their line
 * records the default answer, No or cancelled, that the method then returns.
 */
#include "data/ui/HeadlessUserInterface.h"

#include <iostream>

namespace ui {

HeadlessUserInterface::HeadlessUserInterface() : out_(std::cerr) {}

HeadlessUserInterface::HeadlessUserInterface(std::ostream& out) : out_(out) {}

void HeadlessUserInterface::Write(const char* kind, const std::string& text) {
    out_ << kind << ": " << text << std::endl;
}

void HeadlessUserInterface::ShowMessage(const std::string& text) {
    Write("MENSAGEM", text);
}

void HeadlessUserInterface::ShowWarning(const std::string& text) {
    Write("AVISO", text);
}

void HeadlessUserInterface::ShowError(const std::string& text) {
    Write("ERRO", text);
}

bool HeadlessUserInterface::Confirm(const std::string& text, const std::string& title) {
    // The title goes before the text, so the single line still shows which question was declined.
    Write("CONFIRMACAO", title + ": " + text + " -> Não (sem janela)");
    return false;
}

std::optional<std::string> HeadlessUserInterface::InputBox(const std::string& title,
                                                           const std::string& prompt,
                                                           const std::string& initial) {
    Write("ENTRADA", title + ": " + prompt + " [" + initial + "] -> cancelada (sem janela)");
    return std::nullopt;
}

}  // namespace ui
