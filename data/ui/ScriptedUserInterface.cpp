/*
 * Appends each call to calls_ in the order it was made. Questions and input boxes are answered
 * from the front of their own queue, so answers are used first in, first out, each only once.
 * Texts filters the same record by kind.
 */
#include "data/ui/ScriptedUserInterface.h"

namespace ui {

void ScriptedUserInterface::ShowMessage(const std::string& text) {
    calls_.push_back({Kind::Message, text, {}});
}

void ScriptedUserInterface::ShowWarning(const std::string& text) {
    calls_.push_back({Kind::Warning, text, {}});
}

void ScriptedUserInterface::ShowError(const std::string& text) {
    calls_.push_back({Kind::Error, text, {}});
}

bool ScriptedUserInterface::Confirm(const std::string& text, const std::string& title) {
    calls_.push_back({Kind::Confirm, text, title});
    // Once the queue runs dry, every further question answers No.
    if (confirmAnswers_.empty()) return false;
    const bool answer = confirmAnswers_.front();
    confirmAnswers_.pop_front();
    return answer;
}

std::optional<std::string> ScriptedUserInterface::InputBox(const std::string& title,
                                                           const std::string& prompt, const std::string&) {
    // The prompt is stored as the text and the initial value is dropped, so tests see only the
    // title and the prompt.
    calls_.push_back({Kind::Input, prompt, title});
    if (inputAnswers_.empty()) return std::nullopt;
    std::optional<std::string> answer = std::move(inputAnswers_.front());
    inputAnswers_.pop_front();
    return answer;
}

void ScriptedUserInterface::ProcessMessages() {
    calls_.push_back({Kind::ProcessMessages, {}, {}});
}

std::vector<std::string> ScriptedUserInterface::Texts(Kind kind) const {
    std::vector<std::string> texts;
    for (const Call& call : calls_) {
        if (call.kind == kind) texts.push_back(call.text);
    }
    return texts;
}

}  // namespace ui
