#pragma once

#include <string>

#include "platform/core/DateTime.h"

namespace sat {

class TFiscalSAT;

// Where and under which names the component keeps copies of the XML it sends
// and receives. Owned by TFiscalSAT, whose identity and OnCalcPath event the
// folder rule consults.
class TFiscalSATConfigArquivos {
  public:
    // Raises "Dono de TFiscalSATConfig deve ser TFiscalSAT" without an owner.
    explicit TFiscalSATConfigArquivos(TFiscalSAT* owner);

    bool SalvarCFe = false;
    bool SalvarCFeCanc = false;
    bool SalvarEnvio = false;
    bool SepararPorCNPJ = false;
    bool SepararPorMes = false;
    std::string PrefixoArqCFe = "AD";
    std::string PrefixoArqCFeCanc = "ADC";

    // Folders are stored trimmed and without trailing "\" or "/". An empty
    // folder reads as the executable's folder plus "Vendas", "Cancelamentos"
    // or "Enviado" (and keeps that value from then on).
    const std::string& PastaCFeVenda() const;
    const std::string& PastaCFeCancelamento() const;
    const std::string& PastaEnvio() const;
    void SetPastaCFeVenda(const std::string& pasta);
    void SetPastaCFeCancelamento(const std::string& pasta);
    void SetPastaEnvio(const std::string& pasta);

    // The folder rule: `pasta` (or PastaCFeVenda when empty), then the CNPJ
    // (or Config.emit_CNPJ) and the year-month when separating, rewritten by
    // OnCalcPath when assigned; returned with a trailing path delimiter.
    std::string CalcPath(const std::string& pasta, const std::string& CNPJ, rtl::TDateTime data) const;

  private:
    const std::string& PastaOuPadrao(std::string& pasta, const char* padrao) const;

    TFiscalSAT* owner_;
    mutable std::string pastaCFeVenda_;
    mutable std::string pastaCFeCancelamento_;
    mutable std::string pastaEnvio_;
};

}  // namespace sat
