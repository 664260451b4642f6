// TDmFiscal as created: the values the SAT set-up starts from, the links
// between its components and the two answers to the SAT component.
#include "issuing/fiscal/DmFiscal.h"

#include <gtest/gtest.h>

#include "sat/cfe/CFe.h"

namespace {

// Nothing here is read from a database; these values come from constructing TDmFiscal alone.
// Inicializado is false, so construction by itself leaves the SAT component uninitialised.
TEST(DmFiscalTest, SatComponentStartsFromTheFixedValues) {
    issuing::TDmFiscal dm;
    const auto& sat = dm.FiscalSAT1;
    EXPECT_EQ(sat.NomeDLL(), "c:\\sat\\SAT.DLL");
    EXPECT_EQ(sat.Modelo(), sat::TFiscalSATModelo::satNenhum);
    EXPECT_DOUBLE_EQ(sat.Config().infCFe_versaoDadosEnt, 0.05);
    EXPECT_EQ(sat.Config().ide_numeroCaixa, 0u);
    EXPECT_EQ(sat.Config().ide_tpAmb, cfe::taHomologacao);
    EXPECT_EQ(sat.Config().emit_cRegTrib, cfe::RTSimplesNacional);
    EXPECT_EQ(sat.Config().emit_cRegTribISSQN, cfe::RTISSMicroempresaMunicipal);
    EXPECT_EQ(sat.Config().emit_indRatISSQN, cfe::irSim);
    // EhUTF8 being true goes together with code page 65001 on the next line.
    EXPECT_TRUE(sat.Config().EhUTF8());
    EXPECT_EQ(sat.Config().PaginaDeCodigo, 65001);
    EXPECT_EQ(sat.ConfigArquivos().PrefixoArqCFe, "AD");
    EXPECT_EQ(sat.ConfigArquivos().PrefixoArqCFeCanc, "ADC");
    EXPECT_EQ(dm.FiscalSAT1.Rede().tipoInter, sat::TTipoInterface::infETHE);
    EXPECT_EQ(dm.FiscalSAT1.Rede().seg, sat::TSegSemFio::segNONE);
    EXPECT_EQ(dm.FiscalSAT1.Rede().tipoLan, sat::TTipoLan::lanDHCP);
    EXPECT_EQ(dm.FiscalSAT1.Rede().proxy, 0);
    EXPECT_EQ(dm.FiscalSAT1.Rede().proxy_porta, 0);
    EXPECT_FALSE(sat.Inicializado());
}

// Both receipt kinds are checked through the base-class pointer for their quantity and unit-price
// masks. The ESC/POS receipt points at the module's own FiscalPosPrinter1, which starts inactive.
TEST(DmFiscalTest, ReceiptsAndPrinterStartFromTheFixedValues) {
    issuing::TDmFiscal dm;
    for (const sat::TFiscalSATExtratoClass* extrato :
         {static_cast<const sat::TFiscalSATExtratoClass*>(&dm.FiscalSATExtratoESCPOS1),
          static_cast<const sat::TFiscalSATExtratoClass*>(&dm.FiscalSATExtratoReport1)}) {
        EXPECT_EQ(extrato->Mask_qCom, "0.0000");
        EXPECT_EQ(extrato->Mask_vUnCom, "0.000");
    }
    EXPECT_FALSE(dm.FiscalSATExtratoReport1.ImprimeQRCode);
    EXPECT_EQ(dm.FiscalSATExtratoESCPOS1.PosPrinter(), &dm.FiscalPosPrinter1);

    const auto& impressora = dm.FiscalPosPrinter1;
    EXPECT_FALSE(impressora.ConfigBarras().MostrarCodigo);
    EXPECT_EQ(impressora.ConfigBarras().LarguraLinha, 0);
    EXPECT_EQ(impressora.ConfigBarras().Altura, 0);
    EXPECT_EQ(impressora.ConfigBarras().Margem, 0);
    EXPECT_EQ(impressora.ConfigQRCode().Tipo, 2);
    EXPECT_EQ(impressora.ConfigQRCode().LarguraModulo, 4);
    EXPECT_EQ(impressora.ConfigQRCode().ErrorLevel, 0);
    EXPECT_EQ(impressora.LinhasEntreCupons(), 0);
    EXPECT_FALSE(impressora.CortaPapel());
    EXPECT_FALSE(impressora.Ativo());
}

// Both answers are empty until the module's strings are set.
TEST(DmFiscalTest, SatComponentAsksTheModuleForActivationCodeAndSignature) {
    issuing::TDmFiscal dm;
    EXPECT_EQ(dm.FiscalSAT1.codigoDeAtivacao(), "");
    EXPECT_EQ(dm.FiscalSAT1.signAC(), "");

    // Read at each request, so a reload of the shop's data takes effect at once.
    dm.sCodAtivacao =
        "c\xC3\xB3"
        "digo-123";  // "código-123" in UTF-8
    dm.sSwHAssinatura = "SGVsbG8gU0FUIQ==";
    // The activation code is converted from UTF-8 to Windows-1252 on its way out: the two-byte ó
    // becomes the single byte F3. The signature is returned unchanged.
    EXPECT_EQ(dm.FiscalSAT1.codigoDeAtivacao(),
              "c\xF3"
              "digo-123");  // Windows-1252
    EXPECT_EQ(dm.FiscalSAT1.signAC(), "SGVsbG8gU0FUIQ==");

    // A second assignment is seen at once, so no earlier answer is cached.
    dm.sCodAtivacao = "00000000";
    EXPECT_EQ(dm.FiscalSAT1.codigoDeAtivacao(), "00000000");
}

}  // namespace
