#pragma once

#include <deque>
#include <string>
#include <vector>

#include "data/ui/user_interface.h"

namespace ui {

// A user interface for tests: records every box shown, in order, and answers
// questions and input boxes from queues the test fills beforehand. With an
// empty queue a question answers No and an input box is cancelled, as the
// headless interface does.
class ScriptedUserInterface : public UserInterface {
  public:
    enum class Kind { Message, Warning, Error, Confirm, Input, ProcessMessages };

    struct Call {
        Kind kind;
        std::string text;   // message, question or prompt
        std::string title;  // questions and input boxes
    };

    void ShowMessage(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    void ShowError(const std::string& text) override;
    bool Confirm(const std::string& text, const std::string& title) override;
    std::optional<std::string> InputBox(const std::string& title, const std::string& prompt,
                                        const std::string& initial) override;
    void ProcessMessages() override;

    void QueueConfirm(bool answer) { confirmAnswers_.push_back(answer); }
    // std::nullopt scripts a cancelled box.
    void QueueInput(std::optional<std::string> answer) { inputAnswers_.push_back(std::move(answer)); }

    const std::vector<Call>& Calls() const { return calls_; }
    // The boxes of one kind, texts only, in order.
    std::vector<std::string> Texts(Kind kind) const;
    // Forgets the recorded calls (queued answers stay).
    void ClearCalls() { calls_.clear(); }

  private:
    std::vector<Call> calls_;
    std::deque<bool> confirmAnswers_;
    std::deque<std::optional<std::string>> inputAnswers_;
};

}  // namespace ui
