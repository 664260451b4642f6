/*
 * Information and warning boxes queue in recolhidas_ while this object stands in as the context's
 * user interface. Mostra or Descarta empties that queue, and every other call goes straight to the
 * interface that was current at construction.
 */
#include "issuing/importacao/CaixasRecolhidas.h"

namespace issuing {

CaixasRecolhidas::CaixasRecolhidas(db::Contexto& ctx) : ctx_(ctx), anterior_(ctx.Ui()) {
    ctx_.ui = this;
}

CaixasRecolhidas::~CaixasRecolhidas() {
    ctx_.ui = &anterior_;
}

void CaixasRecolhidas::Mostra() {
    std::vector<Caixa> caixas;
    // Swapping empties the queue before anything is shown, so a second call shows nothing again.
    caixas.swap(recolhidas_);
    for (const Caixa& c : caixas) {
        if (c.aviso)
            anterior_.ShowWarning(c.texto);
        else
            anterior_.ShowMessage(c.texto);
    }
}

void CaixasRecolhidas::ShowMessage(const std::string& text) {
    recolhidas_.push_back({false, text});
}

void CaixasRecolhidas::ShowWarning(const std::string& text) {
    recolhidas_.push_back({true, text});
    // Only warnings set this, because an import reads it as a record rule's refusal.
    ultimoAviso_ = text;
}

void CaixasRecolhidas::ShowError(const std::string& text) {
    anterior_.ShowError(text);
}

bool CaixasRecolhidas::Confirm(const std::string& text, const std::string& title) {
    return anterior_.Confirm(text, title);
}

std::optional<std::string> CaixasRecolhidas::InputBox(const std::string& title, const std::string& prompt,
                                                      const std::string& initial) {
    return anterior_.InputBox(title, prompt, initial);
}

void CaixasRecolhidas::ProcessMessages() {
    anterior_.ProcessMessages();
}

}  // namespace issuing
