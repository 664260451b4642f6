#pragma once
// Composes the lines of the ESC/POS receipts (sale, short and cancellation extratos) in the
// printer driver's tag language. It reads the documents it is given while composing and keeps
// nothing of them; the settings are a copy taken from the receipt component and its printer.

#include <string>
#include <vector>

#include "sat/cfe/CFe.h"
#include "sat/cfe/CFeCanc.h"

namespace sat {

enum class TAutoSimNao { rAuto, rSim, rNao };

struct TConfigExtratoESCPOS {
    // From the printer.
    int ColunasFonteNormal = 48;
    int ColunasFonteCondensada = 64;
    int ColunasFonteExpandida = 24;
    bool Code128cDisponivel = true;  // "<code128c>" is not among the tags the model cannot print
    bool MostrarCodigoBarras = false;
    int QRCodeTipo = 2;
    int QRCodeErrorLevel = 0;
    bool CortaPapel = false;
    // From the receipt.
    bool ImprimeQRCode = true;
    bool ImprimeEmUmaLinha = true;
    bool ImprimeDescAcrescItem = true;
    bool UsaCodigoEanImpressao = false;
    TAutoSimNao ImprimeChaveEmUmaLinha = TAutoSimNao::rAuto;
    std::string Mask_qCom = "0.0000";
    std::string Mask_vUnCom = "0.000";
    std::string SoftwareHouse;
    std::string Site;
};

class TMontadorExtratoESCPOS {
  public:
    explicit TMontadorExtratoESCPOS(TConfigExtratoESCPOS config) : cfg_(std::move(config)) {}

    std::vector<std::string> ExtratoVenda(const cfe::TCFe& CFe, bool resumido) const;
    std::vector<std::string> ExtratoCancelamento(const cfe::TCFe& CFe, const cfe::TCFeCanc& CFeCanc) const;

  private:
    using Linhas = std::vector<std::string>;

    void Cabecalho(const cfe::TCFe& CFe, int nCFe, Linhas& l) const;
    void Itens(const cfe::TCFe& CFe, Linhas& l) const;
    void Item(const cfe::TDet& det, Linhas& l) const;
    void Subtotais(const cfe::TCFe& CFe, Linhas& l) const;
    void Total(rtl::Currency vCFe, Linhas& l) const;
    void Pagamentos(const cfe::TCFe& CFe, Linhas& l) const;
    void ObsFisco(const cfe::TCFe& CFe, Linhas& l) const;
    void Entrega(const cfe::TCFe& CFe, Linhas& l) const;
    void ObsContribuinte(const cfe::TCFe& CFe, bool resumido, Linhas& l) const;
    // SAT number, date and time, key, bar code and QR code of one document.
    void Rodape(int nserieSAT, rtl::TDateTime dataHora, const std::string& chave, bool umaLinhaSeDisponivel,
                const std::string& conteudoQRCode, Linhas& l) const;
    void SoftwareHouse(Linhas& l) const;
    void Fim(Linhas& l) const;

    TConfigExtratoESCPOS cfg_;
};

}  // namespace sat
