/*
 * Builds an authorised CF-e in memory with every group filled, including device fields, totals,
 * payments and signature. DocumentoCompleto first sets the header, issuer, buyer and delivery. It
 * then calls PreencheItem once for each item number from 1 up, and the item's kind (goods, fuel or
 * service) follows n mod 3. The totals and payments are fixed values and do not follow the items.
 * The regime is stored on the issuer before the items are built, because PreencheItem reads it to
 * pick the PIS and COFINS CSTs.
 */
#pragma once

#include <string>

#include "sat/cfe/CFe.h"

// Builders of CF-e documents with every group filled, for the reader's round
// trip tests and the CF-e benchmark: an authorised coupon as the monitor holds
// it after a sale (device fields, totals and signature included).

namespace cfe::teste {

// Every money field is set from a double through rtl::Currency::FromDouble.
inline rtl::Currency M(double valor) {
    return rtl::Currency::FromDouble(valor);
}

// One item of each kind in turn: goods under ICMS (CST 00 / CSOSN 900),
// fuel under ICMS 60 / CSOSN 500, and a service under ISSQN.
inline void PreencheItem(TCFe& cfe, int n) {
    // Only the normal regime gets the per-kind PIS and COFINS CSTs; any other regime gets 49 for
    // both.
    const bool normal = cfe.Emit.cRegTrib == RTRegimeNormal;
    TDet& det = cfe.Det.New();
    det.nItem = n;
    TProd& prod = det.Prod;
    prod.cProd = "P" + std::to_string(1000 + n);
    prod.uCom = "UN";
    prod.CFOP = "5102";
    // Quantity cycles with n mod 7: n = 1 gives 2.5, n = 6 gives 7.5, and n = 7 gives 1.5 again.
    prod.qCom = M(1.5 + n % 7);
    prod.vUnCom = 3.456 + n;
    // vProd uses 3.46 + n rather than vUnCom's 3.456 + n: for n = 1 it is 2.5 × 4.46 = 11.15.
    prod.vProd = M((1.5 + n % 7) * (3.46 + n));
    prod.vItem = prod.vProd;
    det.Imposto.vItem12741 = M(0.37 * n);
    // n mod 3 picks the kind: items 1, 4, 7… are goods, items 2, 5, 8… are fuel and items 3, 6, 9…
    // are a service.
    switch (n % 3) {
        case 1:
            prod.cEAN = "7891000100103";
            // The name holds &, <, >, a double quote and a single quote, all characters that XML
            // text or attributes must escape.
            prod.xProd = "LEITE & CAFE <" + std::to_string(n) + "> \"ESPECIAL\" D'OURO";
            prod.NCM = "04012010";
            prod.CEST = "1701600";
            prod.vDesc = M(0.1);
            prod.vOutro = M(0.2);
            prod.vRatDesc = M(0.03);
            prod.vRatAcr = M(0.04);
            // Two entries are appended to the item's obsFiscoDet list.
            prod.obsFiscoDet.New() = {"Cod.Produto ANP", "210203001"};
            prod.obsFiscoDet.New() = {"Lote", "L" + std::to_string(n)};
            det.infAdProd = "Validade 12/2025 lote " + std::to_string(n);
            det.Imposto.ICMS.orig = oeEstrangeiraImportacaoDireta;
            det.Imposto.ICMS.CST = cst00;
            det.Imposto.ICMS.CSOSN = csosn900;
            det.Imposto.ICMS.pICMS = M(18);
            det.Imposto.ICMS.vICMS = M(0.55);
            det.Imposto.PIS.CST = normal ? pis01 : pis49;
            det.Imposto.PIS.vBC = M(5.18);
            det.Imposto.PIS.pPIS = M(0.0165);
            det.Imposto.PIS.vPIS = M(0.09);
            det.Imposto.COFINS.CST = normal ? cof01 : cof49;
            det.Imposto.COFINS.vBC = M(5.18);
            det.Imposto.COFINS.pCOFINS = M(0.076);
            det.Imposto.COFINS.vCOFINS = M(0.39);
            det.Imposto.PISST.vBC = M(5.18);
            det.Imposto.PISST.pPIS = M(0.0065);
            det.Imposto.PISST.vPIS = M(0.03);
            det.Imposto.COFINSST.vBC = M(5.18);
            det.Imposto.COFINSST.pCOFINS = M(0.03);
            det.Imposto.COFINSST.vCOFINS = M(0.16);
            break;
        case 2:
            prod.xProd = "GASOLINA COMUM";
            prod.NCM = "27101259";
            prod.uCom = "L";
            prod.vUnCom = 5.899;
            prod.EhCombustivel = true;
            det.Imposto.ICMS.CST = cst60;
            det.Imposto.ICMS.CSOSN = csosn500;
            det.Imposto.PIS.CST = normal ? pis03 : pis49;
            det.Imposto.PIS.qBCProd = M(10.5);
            det.Imposto.PIS.vAliqProd = M(0.1);
            det.Imposto.PIS.vPIS = M(1.05);
            det.Imposto.COFINS.CST = normal ? cof99 : cof49;
            det.Imposto.COFINS.qBCProd = M(10.5);
            det.Imposto.COFINS.vAliqProd = M(0.2);
            det.Imposto.COFINS.vCOFINS = M(2.1);
            det.Imposto.PISST.qBCProd = M(10.5);
            det.Imposto.PISST.vAliqProd = M(0.01);
            det.Imposto.PISST.vPIS = M(0.11);
            break;
        default:
            prod.xProd = "INSTALACAO";
            prod.CFOP = "5933";
            prod.uCom = "SV";
            det.Imposto.ISSQN.vDeducISSQN = M(1);
            det.Imposto.ISSQN.vBC = M(49);
            det.Imposto.ISSQN.vAliq = M(5);
            det.Imposto.ISSQN.vISSQN = M(2.45);
            det.Imposto.ISSQN.cMunFG = 3550308;
            det.Imposto.ISSQN.cListServ = "14.01";
            det.Imposto.ISSQN.cServTribMun = "1401";
            det.Imposto.ISSQN.cNatOp = 1;
            det.Imposto.ISSQN.indIncFisc = iiSim;
            det.Imposto.PIS.CST = normal ? pis99 : pis49;
            det.Imposto.PIS.vBC = M(49);
            det.Imposto.PIS.pPIS = M(0.0065);
            det.Imposto.PIS.vPIS = M(0.32);
            det.Imposto.COFINS.CST = normal ? cof04 : cof49;
            break;
    }
}

// An authorised coupon with `itens` items and every group filled.
inline TCFe DocumentoCompleto(int itens, TRegTrib regime = RTRegimeNormal) {
    // The ID is the same 44-digit key that the report tests use as kChave.
    TCFe cfe;
    cfe.infCFe.versao = 0.08;
    cfe.infCFe.versaoDadosEnt = 0.08;
    cfe.infCFe.versaoSB = 10000;
    cfe.infCFe.ID = "35240508272582000177599000040190001234829170";

    TIde& ide = cfe.ide;
    ide.cUF = 35;
    ide.cNF = 482917;
    ide.modelo = 59;
    ide.nserieSAT = 900004019;
    ide.nCFe = 123;
    ide.SetDataHoraEmissao(rtl::EncodeDateTime(2024, 5, 14, 10, 15, 22));
    ide.cDV = 0;
    ide.tpAmb = taProducao;
    ide.CNPJ = "16004385000103";
    // signAC is 343 characters long and assinaturaQRCODE is 344.
    ide.signAC = std::string(340, 'A') + "Q==";
    ide.assinaturaQRCODE = "Zm9v" + std::string(336, 'b') + "YmFy";
    ide.numeroCaixa = 2;

    TEmit& emit = cfe.Emit;
    emit.CNPJ = "08272582000177";
    emit.xNome = "MERCEARIA SAO JOAO LTDA";
    emit.xFant = "MERCEARIA S&J";
    emit.EnderEmit = {"RUA DAS PALMEIRAS", "045", "LOJA 2", "CENTRO", "SAO PAULO", 1310100};
    emit.IE = "111111111119";
    emit.IM = "12345";
    emit.cRegTrib = regime;
    emit.cRegTribISSQN = RTISSMicroempresaMunicipal;
    emit.indRatISSQN = irNao;

    cfe.Dest = {"12345678909", "JOSE DA SILVA"};
    cfe.Entrega = {"AV PAULISTA", "1000", "AP 12", "BELA VISTA", "SAO PAULO", "SP"};

    // With itens = 0 the loop adds no item.
    for (int n = 1; n <= itens; ++n) PreencheItem(cfe, n);

    TTotal& total = cfe.Total;
    // These totals are constants, the same for any item count.
    total.vCFe = M(123.11);
    total.vCFeLei12741 = M(21.53);
    total.ICMSTot = {M(1.71), M(71.91), M(0.5), M(0.16), M(0.72), M(0.03), M(0.16), M(0.2)};
    total.ISSQNtot = {M(49), M(2.45), M(0.32), M(1.56), M(0.05), M(0.52)};
    total.DescAcrEntr = {M(0.3), M(0.1)};

    cfe.Pagto.New() = {mpDinheiro, M(50), 0};
    cfe.Pagto.New() = {mpCartaodeCredito, M(80), 4};
    cfe.Pagto.New() = {mpOutros, M(0.01), 0};
    // The payments add up to 50 + 80 + 0.01 = 130.01, and 130.01 − 123.11 = 6.90, the change.
    cfe.Pagto.vTroco = M(6.9);

    // The text carries a CRLF line break and a double space.
    cfe.InfAdic.infCpl = "Pedido 000123\r\nVendedor: ANA  MARIA";
    cfe.InfAdic.obsFisco.New() = {"xCampo1", "xTexto1"};
    cfe.InfAdic.obsFisco.New() = {"Lei 12.741", "Tributos aproximados"};

    cfe.signature.DigestValue = "q4k6VGZbwXl6vkQrtGnHzT0PPg2mK06vKgh8s+VnNJI=";
    cfe.signature.SignatureValue = std::string(340, 'S') + "dw==";
    cfe.signature.X509Certificate = "MIIFzTCCBLWgAwIBAgIQ" + std::string(1200, 'C');
    return cfe;
}

}  // namespace cfe::teste
