/*
 * Points the SAT component at one of its two receipts and sets that receipt up from the company
 * settings: sSAT_IMPRESSORA equal to 1 selects the ESC/POS receipt and its POS printer, and any
 * other value selects the report receipt. Printer model and code page go through ModeloImpressora
 * and PaginaImpressora, which raise EOpcaoInvalida for a position outside their lists. Both paths
 * end in SiteELogo, which rewrites the phone-and-site line and reloads the logo from the program
 * folder.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "issuing/configuracao/ConfiguracaoSAT.h"
#include "issuing/configuracao/OpcoesSAT.h"
#include "issuing/empresa/ConfigEmpresa.h"
#include "issuing/fiscal/DmFiscal.h"
#include "records/zarvell/DmZarvell.h"

namespace issuing {

namespace {

// Site line and logo, shared by both receipts. Without the logo file the
// receipt prints without one, even if an earlier showing had loaded it.
void SiteELogo(const records::TDmZarvell& zarvell, sat::TFiscalSATExtratoClass& extrato,
               const std::filesystem::path& pastaPrograma) {
    const db::TClientDataSet& empresa = zarvell.CdsEmpresa;
    extrato.Site =
        "Fone:" + empresa.FieldByName("TELEFONE").AsString() + " - " + empresa.FieldByName("SITE").AsString();
    extrato.PictureLogo.clear();
    const std::filesystem::path logo = pastaPrograma / "imagens" / "Logo_Sat.jpg";
    // The error_code overload makes an unreadable path count as absent instead of throwing.
    std::error_code erro;
    if (std::filesystem::exists(logo, erro)) extrato.CarregarLogo(logo);
}

}  // namespace

void PrepararImpressao(const records::TDmZarvell& zarvell, const TConfigEmpresa& config, TDmFiscal& fiscal,
                       const std::filesystem::path& pastaPrograma) {
    if (config.sSAT_IMPRESSORA == 1) {
        sat::TFiscalSATExtratoESCPOS& extrato = fiscal.FiscalSATExtratoESCPOS1;
        sat::TFiscalPosPrinter& impressora = fiscal.FiscalPosPrinter1;
        fiscal.FiscalSAT1.SetExtrato(&extrato);
        extrato.SetPosPrinter(&impressora);

        impressora.Desativar();
        // If ModeloImpressora or PaginaImpressora throws here, the SAT component already points at
        // this receipt and the printer stays deactivated, because nothing in this function
        // reactivates it.
        impressora.SetModelo(ModeloImpressora(config.sSAT_POS_MODELO));
        impressora.SetPaginaDeCodigo(PaginaImpressora(config.sSAT_POS_PAGCODIGO));
        impressora.SetPorta(config.sSAT_POS_PORTA);
        impressora.SetColunasFonteNormal(config.sSAT_POS_COLUNAS);
        impressora.SetLinhasEntreCupons(config.sSAT_POS_LINHAS);
        // The printer takes one byte; a value outside it is held at the nearest end.
        impressora.SetEspacoEntreLinhas(
            static_cast<std::uint8_t>(std::clamp(config.sSAT_POS_ESPACO, 0, 255)));

        // Only an exact "S" turns these options on; "s", "" or " S" leave them off.
        extrato.ImprimeQRCode = config.sSAT_QRCODE == "S";
        extrato.ImprimeEmUmaLinha = config.sSAT_IMPUMALINHA == "S";
        SiteELogo(zarvell, extrato, pastaPrograma);
        return;
    }

    // Reached for 0, for 2 and for any other value that is not 1.
    sat::TFiscalSATExtratoReport& extrato = fiscal.FiscalSATExtratoReport1;
    fiscal.FiscalSAT1.SetExtrato(&extrato);
    extrato.LarguraBobina = config.sSAT_IMP_LARGURA;
    extrato.Margens.Topo = config.sSAT_IMP_TOPO;
    extrato.Margens.Fundo = config.sSAT_IMP_FUNDO;
    extrato.Margens.Esquerda = config.sSAT_IMP_ESQUERDA;
    extrato.Margens.Direita = config.sSAT_IMP_DIREITA;
    extrato.MostrarPreview = config.sSAT_IMP_PREVIEW == "S";
    extrato.ImprimeQRCode = config.sSAT_QRCODE == "S";
    SiteELogo(zarvell, extrato, pastaPrograma);
    // An empty name keeps whatever PrinterName the receipt already holds.
    if (!config.sSAT_IMP_NOME.empty()) extrato.PrinterName = config.sSAT_IMP_NOME;
}

}  // namespace issuing
