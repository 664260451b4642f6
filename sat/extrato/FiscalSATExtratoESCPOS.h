#pragma once
// TFiscalSATExtratoESCPOS: the receipt printed on an ESC/POS printer. It composes the extrato as
// tagged lines (TMontadorExtratoESCPOS) and prints them through the linked TFiscalPosPrinter,
// which it does not own: the printer must outlive the link (SetPosPrinter(nullptr) drops it).
// The lines of a print live only during that print.

#include <string>
#include <vector>

#include "sat/device/FiscalSATExtratoClass.h"
#include "sat/escpos/FiscalPosPrinter.h"
#include "sat/extrato/MontadorExtratoESCPOS.h"

namespace sat {

class TFiscalSATExtratoESCPOS : public TFiscalSATExtratoClass {
  public:
    TFiscalPosPrinter* PosPrinter() const { return posPrinter_; }
    void SetPosPrinter(TFiscalPosPrinter* printer) { posPrinter_ = printer; }

    bool ImprimeEmUmaLinha = true;
    bool ImprimeDescAcrescItem = true;
    bool UsaCodigoEanImpressao = false;
    TAutoSimNao ImprimeChaveEmUmaLinha = TAutoSimNao::rAuto;

    // Raise "Componente PosPrinter não associado" without a printer; the port is opened and stays
    // open; errors of the driver propagate.
    void ImprimirExtrato(const cfe::TCFe* ACFe = nullptr) override;
    void ImprimirExtratoResumido(const cfe::TCFe* ACFe = nullptr) override;
    void ImprimirExtratoCancelamento(const cfe::TCFe* ACFe = nullptr,
                                     const cfe::TCFeCanc* ACFeCanc = nullptr) override;

    // The lines a print would send, composed for the linked printer without printing.
    std::vector<std::string> LinhasExtrato(const cfe::TCFe& CFe, bool resumido) const;
    std::vector<std::string> LinhasExtratoCancelamento(const cfe::TCFe& CFe,
                                                       const cfe::TCFeCanc& CFeCanc) const;

  private:
    TFiscalPosPrinter& Impressora() const;
    TConfigExtratoESCPOS Config() const;
    void Imprime(const std::vector<std::string>& linhas);

    TFiscalPosPrinter* posPrinter_ = nullptr;
};

}  // namespace sat
