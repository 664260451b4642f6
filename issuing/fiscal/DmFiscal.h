#pragma once
// TDmFiscal: the fiscal data module of the monitor. It owns the SAT component,
// the two receipt components and the ESC/POS printer the ESC/POS receipt
// prints through, each created with the values the shop's set-up starts from,
// and the two shop values the SAT component asks for (activation code and
// software-house signature). The components are linked to one another and to
// the module's handlers by address, so the module is neither copied nor moved.

#include <string>

#include "sat/device/FiscalSAT.h"
#include "sat/escpos/FiscalPosPrinter.h"
#include "sat/extrato/FiscalSATExtratoESCPOS.h"
#include "sat/extrato_report/FiscalSATExtratoReport.h"

namespace issuing {

class TDmFiscal {
  public:
    TDmFiscal();
    TDmFiscal(const TDmFiscal&) = delete;
    TDmFiscal& operator=(const TDmFiscal&) = delete;

    // Shop data, filled by CarregaDadosEmpresa; never constants of the program.
    std::string sCodAtivacao;    // SAT activation code (UTF-8)
    std::string sSwHAssinatura;  // software-house signature of the application (Base64)

    // Declared printer first: the ESC/POS receipt keeps a plain pointer to it,
    // so it must be destroyed after the receipt.
    sat::TFiscalPosPrinter FiscalPosPrinter1;
    sat::TFiscalSAT FiscalSAT1;
    sat::TFiscalSATExtratoESCPOS FiscalSATExtratoESCPOS1;
    sat::TFiscalSATExtratoReport FiscalSATExtratoReport1;

    // Answers to the SAT component's requests (assigned to its events at creation).
    // The activation code travels to the device library as 8-bit text in the
    // system's single-byte code page (Windows-1252).
    void FiscalSAT1GetcodigoDeAtivacao(std::string& Chave) const;
    // The signature goes into the CF-e document, whose text is UTF-8 like the
    // rest of the program; a Base64 text is the same in either page.
    void FiscalSAT1GetsignAC(std::string& Chave) const;
};

}  // namespace issuing
