#pragma once
// TFiscalSATExtratoReport: the receipt laid out as a report on a roll of paper and printed through
// the system's printers (Qt PrintSupport), shown in a preview (GUI mode only), or exported to PDF
// or HTML. It keeps nothing between prints; a QGuiApplication must exist while it prints.

#include <string>

#include "sat/device/FiscalSATExtratoClass.h"

namespace cfe {
class TCFe;
class TCFeCanc;
}  // namespace cfe

namespace sat {

struct TMargensExtrato {
    double Esquerda = 2;  // millimetres
    double Direita = 2;
    double Topo = 2;
    double Fundo = 4;
};

class TFiscalSATExtratoReport : public TFiscalSATExtratoClass {
  public:
    int LarguraBobina = 302;  // pixels at 96 dpi (80 mm)
    TMargensExtrato Margens;
    int EspacoFinal = 0;  // blank pixels after the last band

    // Errors (no printer, file not written, no application) raise EFiscalSATErro.
    void ImprimirExtrato(const cfe::TCFe* ACFe = nullptr) override;
    void ImprimirExtratoResumido(const cfe::TCFe* ACFe = nullptr) override;
    void ImprimirExtratoCancelamento(const cfe::TCFe* ACFe = nullptr,
                                     const cfe::TCFeCanc* ACFeCanc = nullptr) override;

  private:
    void Gera(const cfe::TCFe& CFe, const cfe::TCFeCanc* CFeCanc);
};

}  // namespace sat
