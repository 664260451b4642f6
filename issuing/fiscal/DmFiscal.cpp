/*
 * Builds the fiscal module's components with their starting values, links the ESC/POS receipt to
 * the POS printer, and wires the SAT component's two requests to handlers that answer from the
 * module's shop fields.
 */
#include "issuing/fiscal/DmFiscal.h"

#include "platform/core/CodePage.h"
#include "sat/cfe/CFeEnums.h"

namespace issuing {

TDmFiscal::TDmFiscal() {
    // The values the SAT set-up starts from; most are overwritten from the
    // shop's configuration before the component is initialised.
    FiscalSAT1.SetNomeDLL("c:\\sat\\SAT.DLL");
    auto& config = FiscalSAT1.Config();
    config.infCFe_versaoDadosEnt = 0.05;
    config.ide_numeroCaixa = 0;
    config.ide_tpAmb = cfe::taHomologacao;
    config.emit_cRegTrib = cfe::RTSimplesNacional;
    config.emit_cRegTribISSQN = cfe::RTISSMicroempresaMunicipal;
    config.emit_indRatISSQN = cfe::irSim;
    config.PaginaDeCodigo = 65001;
    config.SetEhUTF8(true);
    FiscalSAT1.ConfigArquivos().PrefixoArqCFe = "AD";
    FiscalSAT1.ConfigArquivos().PrefixoArqCFeCanc = "ADC";
    FiscalSAT1.Rede().Clear();
    FiscalSAT1.Rede().tipoInter = sat::TTipoInterface::infETHE;
    FiscalSAT1.Rede().seg = sat::TSegSemFio::segNONE;
    FiscalSAT1.Rede().tipoLan = sat::TTipoLan::lanDHCP;
    FiscalSAT1.Rede().proxy = 0;
    FiscalSAT1.Rede().proxy_porta = 0;
    // The handlers read sCodAtivacao and sSwHAssinatura at request time, so the values
    // CarregaDadosEmpresa stores after construction are the ones the SAT component receives.
    FiscalSAT1.OnGetcodigoDeAtivacao = [this](std::string& chave) { FiscalSAT1GetcodigoDeAtivacao(chave); };
    FiscalSAT1.OnGetsignAC = [this](std::string& chave) { FiscalSAT1GetsignAC(chave); };

    FiscalSATExtratoESCPOS1.Mask_qCom = "0.0000";
    FiscalSATExtratoESCPOS1.Mask_vUnCom = "0.000";
    // PrepararImpressao links the same printer again when it selects this receipt.
    FiscalSATExtratoESCPOS1.SetPosPrinter(&FiscalPosPrinter1);

    FiscalSATExtratoReport1.Mask_qCom = "0.0000";
    FiscalSATExtratoReport1.Mask_vUnCom = "0.000";
    // Starting value only; PrepararImpressao sets ImprimeQRCode from sSAT_QRCODE for whichever
    // receipt it selects.
    FiscalSATExtratoReport1.ImprimeQRCode = false;

    auto& barras = FiscalPosPrinter1.ConfigBarras();
    barras.MostrarCodigo = false;
    barras.LarguraLinha = 0;
    barras.Altura = 0;
    barras.Margem = 0;
    FiscalPosPrinter1.SetConfigQRCode(sat::TFiscalPosConfigQRCode{2, 4, 0});
    // Overwritten from sSAT_POS_LINHAS when PrepararImpressao selects the ESC/POS receipt.
    FiscalPosPrinter1.SetLinhasEntreCupons(0);
    FiscalPosPrinter1.SetCortaPapel(false);
}

void TDmFiscal::FiscalSAT1GetcodigoDeAtivacao(std::string& Chave) const {
    Chave = platform::FromUtf8(sCodAtivacao, platform::CodePage::Cp1252);
}

void TDmFiscal::FiscalSAT1GetsignAC(std::string& Chave) const {
    Chave = sSwHAssinatura;
}

}  // namespace issuing
