#include "data/ui/user_interface.h"

#include "data/ui/HeadlessUserInterface.h"

namespace ui {
namespace {

// The one seam every box of the lower layers goes through; set by the window at start.
UserInterface* gInstalled = nullptr;

UserInterface& Headless() {
    static HeadlessUserInterface headless;
    return headless;
}

}  // namespace

UserInterface& Current() {
    return gInstalled != nullptr ? *gInstalled : Headless();
}

void Install(UserInterface* ui) {
    gInstalled = ui;
}

}  // namespace ui
