#pragma once
// Small shared pieces of the record rules.

#include <string>

namespace ui {
class UserInterface;
}

namespace records {

// A business refusal of a rule: the warning box with `mensagem` (through `ui`),
// then the silent abort that cancels the append or the save.
[[noreturn]] void Recusa(ui::UserInterface& ui, const char* mensagem);

// The text without trailing blanks (fixed-text columns come blank-padded).
std::string Aparado(std::string texto);

// The text with every blank removed.
std::string SemBrancos(std::string texto);

}  // namespace records
