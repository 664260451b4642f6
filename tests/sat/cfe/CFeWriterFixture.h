#pragma once

#include <string>
#include <string_view>

#include "sat/cfe/CFe.h"

// Shared builders for the writer tests: a small valid sale and a way to cut
// one group out of the generated text.

namespace cfe::teste {

inline rtl::Currency M(double valor) {
    return rtl::Currency::FromDouble(valor);
}

// A sale of one item as the application fills it (regime normal, CST 00,
// PIS/COFINS 01, one cash payment).
inline TCFe VendaSimples() {
    TCFe cfe;
    cfe.infCFe.versaoDadosEnt = 0.07;
    cfe.ide.CNPJ = "16716114000172";
    cfe.ide.signAC = "SGR-SAT";
    cfe.ide.numeroCaixa = 1;
    cfe.Emit.CNPJ = "61099008000141";
    cfe.Emit.IE = "111.111.111.111";
    cfe.Emit.cRegTrib = RTRegimeNormal;
    cfe.Emit.indRatISSQN = irNao;

    TDet& det = cfe.Det.New();
    det.nItem = 1;
    det.Prod.cProd = "0020004";
    det.Prod.xProd = "Arroz";
    det.Prod.NCM = "10063021";
    det.Prod.CFOP = "5.102";
    det.Prod.uCom = "kg";
    det.Prod.qCom = M(1);
    det.Prod.vUnCom = 1;
    det.Imposto.ICMS.CST = cst00;
    det.Imposto.ICMS.pICMS = M(18);
    det.Imposto.PIS.CST = pis01;
    det.Imposto.PIS.vBC = M(1);
    det.Imposto.PIS.pPIS = M(0.0165);
    det.Imposto.COFINS.CST = cof01;
    det.Imposto.COFINS.vBC = M(1);
    det.Imposto.COFINS.pCOFINS = M(0.076);

    TMP& mp = cfe.Pagto.New();
    mp.cMP = mpDinheiro;
    mp.vMP = M(1);
    return cfe;
}

// From the first "<tag>" or "<tag " to the end of the first "</tag>" after it;
// empty when absent.
inline std::string Trecho(const std::string& xml, std::string_view tag) {
    std::string abre = "<" + std::string(tag);
    std::size_t inicio = std::string::npos;
    for (std::size_t pos = xml.find(abre); pos != std::string::npos; pos = xml.find(abre, pos + 1)) {
        char seguinte = pos + abre.size() < xml.size() ? xml[pos + abre.size()] : '\0';
        if (seguinte == '>' || seguinte == ' ' || seguinte == '/') {
            inicio = pos;
            break;
        }
    }
    if (inicio == std::string::npos) return {};
    if (xml.compare(inicio, abre.size() + 2, abre + "/>") == 0) return abre + "/>";
    std::string fecha = "</" + std::string(tag) + ">";
    std::size_t fim = xml.find(fecha, inicio);
    return fim == std::string::npos ? std::string() : xml.substr(inicio, fim + fecha.size() - inicio);
}

}  // namespace cfe::teste
