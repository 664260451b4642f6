/*
 * Prints the SAT receipt on a linked POS printer. Each request builds a configuration from the
 * printer's column counts, unsupported tags and barcode/QR settings plus this object's options.
 * TMontadorExtratoESCPOS composes tagged lines from it, and the lines are added to the printer's
 * buffer and printed once per copy. Composing and printing need the linked printer and throw
 * without it.
 */
#include "sat/extrato/FiscalSATExtratoESCPOS.h"

#include <algorithm>

#include "sat/cfe/CFe.h"
#include "sat/cfe/CFeCanc.h"
#include "sat/device/FiscalSATErro.h"

namespace sat {

TFiscalPosPrinter& TFiscalSATExtratoESCPOS::Impressora() const {
    if (posPrinter_ == nullptr) throw EFiscalSATErro("Componente PosPrinter não associado");
    return *posPrinter_;
}

TConfigExtratoESCPOS TFiscalSATExtratoESCPOS::Config() const {
    TFiscalPosPrinter& p = Impressora();
    TConfigExtratoESCPOS c;
    c.ColunasFonteNormal = p.ColunasFonteNormal();
    c.ColunasFonteCondensada = p.ColunasFonteCondensada();
    c.ColunasFonteExpandida = p.ColunasFonteExpandida();
    const std::vector<std::string> naoSuportadas = p.GetTagsNaoSuportadas();
    // Code128c counts as available unless the printer lists exactly "<code128c>" as unsupported;
    // the composer uses this to pick the barcode tag and decide whether the key fits one line.
    c.Code128cDisponivel =
        std::find(naoSuportadas.begin(), naoSuportadas.end(), "<code128c>") == naoSuportadas.end();
    c.MostrarCodigoBarras = p.ConfigBarras().MostrarCodigo;
    c.QRCodeTipo = p.ConfigQRCode().Tipo;
    c.QRCodeErrorLevel = p.ConfigQRCode().ErrorLevel;
    c.CortaPapel = p.CortaPapel();
    c.ImprimeQRCode = ImprimeQRCode;
    c.ImprimeEmUmaLinha = ImprimeEmUmaLinha;
    c.ImprimeDescAcrescItem = ImprimeDescAcrescItem;
    c.UsaCodigoEanImpressao = UsaCodigoEanImpressao;
    c.ImprimeChaveEmUmaLinha = ImprimeChaveEmUmaLinha;
    c.Mask_qCom = Mask_qCom;
    c.Mask_vUnCom = Mask_vUnCom;
    c.SoftwareHouse = SoftwareHouse;
    c.Site = Site;
    return c;
}

std::vector<std::string> TFiscalSATExtratoESCPOS::LinhasExtrato(const cfe::TCFe& CFe, bool resumido) const {
    // A fresh configuration and composer are built on each call, so changes to the printer or the
    // options apply on the next print.
    return TMontadorExtratoESCPOS(Config()).ExtratoVenda(CFe, resumido);
}

std::vector<std::string> TFiscalSATExtratoESCPOS::LinhasExtratoCancelamento(
    const cfe::TCFe& CFe, const cfe::TCFeCanc& CFeCanc) const {
    return TMontadorExtratoESCPOS(Config()).ExtratoCancelamento(CFe, CFeCanc);
}

void TFiscalSATExtratoESCPOS::Imprime(const std::vector<std::string>& linhas) {
    TFiscalPosPrinter& p = Impressora();
    // Each copy refills the buffer and prints on its own; a NumCopias of zero or less prints
    // nothing.
    for (int copia = 0; copia < NumCopias; ++copia) {
        for (const std::string& linha : linhas) p.Buffer().Add(linha);
        p.Imprimir();
    }
}

void TFiscalSATExtratoESCPOS::ImprimirExtrato(const cfe::TCFe* ACFe) {
    // The base class runs before the printer link is checked, so its effects happen even when no
    // printer is linked and Impressora() then throws.
    TFiscalSATExtratoClass::ImprimirExtrato(ACFe);
    Impressora().Ativar();
    Imprime(LinhasExtrato(DocumentoCFe(ACFe), false));
}

void TFiscalSATExtratoESCPOS::ImprimirExtratoResumido(const cfe::TCFe* ACFe) {
    TFiscalSATExtratoClass::ImprimirExtratoResumido(ACFe);
    Impressora().Ativar();
    Imprime(LinhasExtrato(DocumentoCFe(ACFe), true));
}

void TFiscalSATExtratoESCPOS::ImprimirExtratoCancelamento(const cfe::TCFe* ACFe,
                                                          const cfe::TCFeCanc* ACFeCanc) {
    TFiscalSATExtratoClass::ImprimirExtratoCancelamento(ACFe, ACFeCanc);
    Impressora().Ativar();
    Imprime(LinhasExtratoCancelamento(DocumentoCFe(ACFe), DocumentoCFeCanc(ACFeCanc)));
}

}  // namespace sat
