#pragma once

#include <optional>
#include <string>

namespace ui {

// The boxes and prompts that the lower layers show to a person, reached through the context
// (db::Contexto::ui). The window puts its Qt implementation there; without a window, the
// headless implementation writes every box to standard error and never waits.
// Texts are UTF-8.
class UserInterface {
  public:
    virtual ~UserInterface() = default;

    // Plain information box with one OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // Warning box (business refusals, "Erro: " at start-up).
    virtual void ShowWarning(const std::string& text) = 0;
    // Error box (the application's standard error box).
    virtual void ShowError(const std::string& text) = 0;
    // Yes/No question; true exactly when Yes was chosen.
    virtual bool Confirm(const std::string& text, const std::string& title) = 0;
    // Input box; empty when the person cancelled.
    virtual std::optional<std::string> InputBox(const std::string& title, const std::string& prompt,
                                                const std::string& initial) = 0;
    // Lets pending window messages run (repaints during long work).
    virtual void ProcessMessages() = 0;
};

}  // namespace ui
