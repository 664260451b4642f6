#pragma once

#include <string>
#include <vector>

#include "sat/device/Componente.h"

namespace sat {

class TFiscalSAT;

// Base of a mail component that TFiscalSAT::EnviarEmail hands a coupon to.
// The transport is the descendant's. Linked to at most one SAT component,
// without ownership; the link is dropped when either side is destroyed.
class TFiscalSATMailClass : public TComponente {
  public:
    TFiscalSATMailClass() = default;
    ~TFiscalSATMailClass() override;

    // Sends one message with one attachment; raises on failure.
    virtual void Enviar(const std::vector<std::string>& para, const std::string& assunto,
                        const std::vector<std::string>& mensagem, const std::string& nomeAnexo,
                        const std::string& anexo) = 0;

  private:
    friend class TFiscalSAT;
    TFiscalSAT* fiscalSAT_ = nullptr;
};

}  // namespace sat
