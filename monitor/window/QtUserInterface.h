#pragma once
// The boxes of the lower layers as Qt message boxes, installed when the monitor
// runs with its window. Every box is modal to the application and waits for the
// person; the window's thread is the only caller.

#include "data/ui/user_interface.h"

namespace monitor {

class QtUserInterface : public ui::UserInterface {
  public:
    void ShowMessage(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    void ShowError(const std::string& text) override;
    bool Confirm(const std::string& text, const std::string& title) override;
    std::optional<std::string> InputBox(const std::string& title, const std::string& prompt,
                                        const std::string& initial) override;
    void ProcessMessages() override;
};

}  // namespace monitor
