#pragma once
// For as long as it lives, the information and warning boxes of the lower
// layers are held back instead of shown, so that the import can tell one
// refusal once, in its own words, rather than box after box. Questions, input
// boxes and error boxes still reach the person at once. It takes the place of
// the context's user interface and gives it back at its end; the context and
// that user interface must outlive it.

#include <string>
#include <vector>

#include "data/recordset/Contexto.h"
#include "data/ui/user_interface.h"

namespace issuing {

class CaixasRecolhidas : public ui::UserInterface {
  public:
    explicit CaixasRecolhidas(db::Contexto& ctx);
    ~CaixasRecolhidas() override;
    CaixasRecolhidas(const CaixasRecolhidas&) = delete;
    CaixasRecolhidas& operator=(const CaixasRecolhidas&) = delete;

    // The last warning held back (a record rule's refusal), empty when none.
    const std::string& UltimoAviso() const { return ultimoAviso_; }

    // Shows what was held back, in its order, through the user interface of before.
    void Mostra();
    // Drops what was held back: the caller tells it in its own words.
    void Descarta() { recolhidas_.clear(); }

    void ShowMessage(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    void ShowError(const std::string& text) override;
    bool Confirm(const std::string& text, const std::string& title) override;
    std::optional<std::string> InputBox(const std::string& title, const std::string& prompt,
                                        const std::string& initial) override;
    void ProcessMessages() override;

  private:
    struct Caixa {
        bool aviso = false;
        std::string texto;
    };
    db::Contexto& ctx_;
    ui::UserInterface& anterior_;
    std::vector<Caixa> recolhidas_;
    std::string ultimoAviso_;
};

}  // namespace issuing
