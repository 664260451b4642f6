#pragma once

#include <string>

#include "platform/core/Currency.h"
#include "sat/cfe/CFe.h"

// A Simples Nacional sale of `itens` lines at 10.00 each, paid in cash, as the
// CF-e assembly would fill it after InicializaCFe. Shared by the tests and the
// benchmark.
inline void PreencherVendaExemplo(cfe::TCFe& cfe, int itens, bool pagar = true) {
    rtl::Currency total;
    for (int i = 1; i <= itens; ++i) {
        cfe::TDet& det = cfe.Det.New();
        det.nItem = i;
        det.Prod.cProd = "P" + std::to_string(1000 + i);
        det.Prod.xProd = "PRODUTO DE TESTE " + std::to_string(i);
        det.Prod.NCM = "22021000";
        det.Prod.CFOP = "5102";
        det.Prod.uCom = "UN";
        det.Prod.qCom = rtl::Currency::FromDouble(1);
        det.Prod.vUnCom = 10.0;
        det.Imposto.ICMS.orig = cfe::oeNacional;
        det.Imposto.ICMS.CSOSN = cfe::csosn102;
        det.Imposto.PIS.CST = cfe::pis49;
        det.Imposto.COFINS.CST = cfe::cof49;
        total += rtl::Currency::FromDouble(10.0);
    }
    if (pagar) {
        cfe::TMP& mp = cfe.Pagto.New();
        mp.cMP = cfe::mpDinheiro;
        mp.vMP = total;
    }
    cfe.InfAdic.infCpl = "Venda de teste";
}
