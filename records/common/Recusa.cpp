/*
 * Shared refusal and text-trimming helpers used by the record rules.
 */
#include "records/common/Recusa.h"

#include "data/recordset/ClientDataSet.h"
#include "data/ui/user_interface.h"

namespace records {

void Recusa(ui::UserInterface& ui, const char* mensagem) {
    ui.ShowWarning(mensagem);
    db::Abort();
}

std::string Aparado(std::string texto) {
    // For an all-blank text, npos + 1 wraps to 0, which erases everything.
    texto.erase(texto.find_last_not_of(' ') + 1);
    return texto;
}

std::string SemBrancos(std::string texto) {
    std::erase(texto, ' ');
    return texto;
}

}  // namespace records
