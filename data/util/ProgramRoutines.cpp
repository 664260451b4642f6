/*
 * Returns the program's file version as built in, and puts a yes/no question to the user under a
 * fixed title.
 */
#include "data/ui/user_interface.h"
#include "data/util/Library.h"

namespace util {

std::string VersaoArquivo() {
    return MONITOR_FILE_VERSION;
}

bool Confirma(ui::UserInterface& ui, const std::string& message) {
    return ui.Confirm(message, "Confirmação");
}

}  // namespace util
