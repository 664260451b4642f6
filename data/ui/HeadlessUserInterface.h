#pragma once

#include <iosfwd>

#include "data/ui/user_interface.h"

namespace ui {

// Boxes for a run without a window: every box becomes one line on standard
// error (or the stream given), prefixed by its kind; nothing ever waits. A
// question answers No, an input box is cancelled. The stream is not owned and
// must outlive this object.
class HeadlessUserInterface : public UserInterface {
  public:
    HeadlessUserInterface();
    explicit HeadlessUserInterface(std::ostream& out);

    void ShowMessage(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    void ShowError(const std::string& text) override;
    bool Confirm(const std::string& text, const std::string& title) override;
    std::optional<std::string> InputBox(const std::string& title, const std::string& prompt,
                                        const std::string& initial) override;
    void ProcessMessages() override {}

  private:
    void Write(const char* kind, const std::string& text);

    std::ostream& out_;
};

}  // namespace ui
