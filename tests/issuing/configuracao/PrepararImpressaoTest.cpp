// PrepararImpressao on the demo shop: which receipt the printer setting
// chooses, what each receives, the printer's option tables, and the logo.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "issuing/configuracao/ConfiguracaoSAT.h"
#include "issuing/configuracao/OpcoesSAT.h"
#include "tests/issuing/IssuingFixture.h"

namespace {

namespace fs = std::filesystem;
using V = db::Value;
using S = std::string;
using I = std::int64_t;

// The settings row of company 1 is updated with the value bound and the column name pasted into
// the SQL.
class PrepararImpressaoTest : public IssuingTest {
  protected:
    void Config(const std::string& coluna, const V& valor) {
        Executa("update config set " + coluna + " = ? where id_empresa = 1", {valor});
    }
};

// Only SAT_IMPRESSORA 1 picks the ESC/POS receipt, and 0, 2, -1 and 7 pick the report. The last
// case goes back to 1 to check the switch back as well, and each chosen receipt points back at
// FiscalSAT1.
TEST_F(PrepararImpressaoTest, OneChoosesTheEscPosReceiptEveryOtherValueTheReport) {
    const struct {
        I valor;
        bool escpos;
    } casos[] = {{1, true}, {0, false}, {2, false}, {-1, false}, {7, false}, {1, true}};
    for (const auto& caso : casos) {
        Config("SAT_IMPRESSORA", caso.valor);
        Configura();
        const sat::TFiscalSATExtratoClass* esperado =
            caso.escpos ? static_cast<sat::TFiscalSATExtratoClass*>(&fiscal_->FiscalSATExtratoESCPOS1)
                        : static_cast<sat::TFiscalSATExtratoClass*>(&fiscal_->FiscalSATExtratoReport1);
        EXPECT_EQ(fiscal_->FiscalSAT1.Extrato(), esperado) << caso.valor;
        EXPECT_EQ(esperado->FiscalSAT(), &fiscal_->FiscalSAT1);
    }
}

// Demo settings give an Epson ESC/POS printer on code page 850 writing to "extrato.txt", 48
// columns, QR code and one-line items, no logo and no paper cut.
TEST_F(PrepararImpressaoTest, DemoEscPosReceiptAndPrinter) {
    Configura();
    const auto& extrato = fiscal_->FiscalSATExtratoESCPOS1;
    const auto& impressora = fiscal_->FiscalPosPrinter1;
    EXPECT_EQ(extrato.PosPrinter(), &impressora);
    EXPECT_EQ(impressora.Modelo(), sat::TFiscalPosPrinterModelo::ppEscPosEpson);
    EXPECT_EQ(impressora.PaginaDeCodigo(), sat::TFiscalPosPaginaCodigo::pc850);
    EXPECT_EQ(impressora.Porta(), "extrato.txt");
    EXPECT_EQ(impressora.ColunasFonteNormal(), 48);
    EXPECT_EQ(impressora.LinhasEntreCupons(), 3);
    EXPECT_EQ(impressora.EspacoEntreLinhas(), 0);
    EXPECT_TRUE(extrato.ImprimeQRCode);
    EXPECT_TRUE(extrato.ImprimeEmUmaLinha);
    EXPECT_EQ(extrato.Site, "Fone:1155741234 - www.mercadinhovm.com.br");
    EXPECT_TRUE(extrato.PictureLogo.empty());
    EXPECT_FALSE(impressora.CortaPapel());
}

// Seven rounds cover every code page, 0 to 6, while the model uses i % 6, so round 6 goes back to
// ppTexto.
TEST_F(PrepararImpressaoTest, PrinterModelAndCodePageEveryPosition) {
    using M = sat::TFiscalPosPrinterModelo;
    using P = sat::TFiscalPosPaginaCodigo;
    const M modelos[] = {M::ppTexto,     M::ppEscPosEpson, M::ppEscBematech,
                         M::ppEscDaruma, M::ppEscElgin,    M::ppEscDiebold};
    const P paginas[] = {P::pcNone, P::pc437, P::pc850, P::pc852, P::pc860, P::pcUTF8, P::pc1252};
    for (I i = 0; i < 7; ++i) {
        Config("SAT_POS_MODELO", I{i % 6});
        Config("SAT_POS_PAGCODIGO", i);
        Configura();
        EXPECT_EQ(fiscal_->FiscalPosPrinter1.Modelo(), modelos[i % 6]) << i;
        EXPECT_EQ(fiscal_->FiscalPosPrinter1.PaginaDeCodigo(), paginas[i]) << i;
    }
    // Model 6 and code page 7 are each one past their list and throw; the model is set back to 1
    // first so only the page is wrong in the second check.
    Config("SAT_POS_MODELO", I{6});
    EXPECT_THROW(Configura(), issuing::EOpcaoInvalida);
    Config("SAT_POS_MODELO", I{1});
    Config("SAT_POS_PAGCODIGO", I{7});
    EXPECT_THROW(Configura(), issuing::EOpcaoInvalida);
}

// The line spacing is clamped to 0 to 255: 300 gives 255 and -5 gives 0.
TEST_F(PrepararImpressaoTest, LineSpacingHeldWithinOneByteAndFlagsOnlyForUpperCaseS) {
    const struct {
        I espaco;
        int esperado;
    } espacos[] = {{0, 0}, {60, 60}, {255, 255}, {300, 255}, {-5, 0}};
    for (const auto& caso : espacos) {
        Config("SAT_POS_ESPACO", caso.espaco);
        Configura();
        EXPECT_EQ(fiscal_->FiscalPosPrinter1.EspacoEntreLinhas(), caso.esperado) << caso.espaco;
    }
    // SAT_QRCODE and SAT_IMPUMALINHA follow the same rule: only "S" turns them on.
    for (const auto& [valor, sim] : {std::pair{"S", true}, {"s", false}, {"N", false}}) {
        Config("SAT_QRCODE", S(valor));
        Config("SAT_IMPUMALINHA", S(valor));
        Configura();
        EXPECT_EQ(fiscal_->FiscalSATExtratoESCPOS1.ImprimeQRCode, sim) << valor;
        EXPECT_EQ(fiscal_->FiscalSATExtratoESCPOS1.ImprimeEmUmaLinha, sim) << valor;
    }
}

// The printer is pointed at a file in the temporary folder and switched on, then Configura must
// switch it off and put the port back to the configured "extrato.txt".
TEST_F(PrepararImpressaoTest, PrinterSwitchedOffBeforeItChanges) {
    Configura();
    fiscal_->FiscalPosPrinter1.SetPorta((pasta_ / "extrato.txt").string());
    fiscal_->FiscalPosPrinter1.Ativar();
    ASSERT_TRUE(fiscal_->FiscalPosPrinter1.Ativo());
    Configura();
    EXPECT_FALSE(fiscal_->FiscalPosPrinter1.Ativo());
    EXPECT_EQ(fiscal_->FiscalPosPrinter1.Porta(), "extrato.txt");
}

// The report receipt takes its roll width, margins, preview, QR code and printer name from the
// settings row; the second half changes each one to check it is read on every Configura.
TEST_F(PrepararImpressaoTest, ReportReceiptSettingsAndPrinterName) {
    Config("SAT_IMPRESSORA", I{0});
    Config("SAT_IMP_NOME", S("Termica do caixa"));
    Config("SAT_IMP_PREVIEW", S("S"));
    Configura();
    const auto& extrato = fiscal_->FiscalSATExtratoReport1;
    EXPECT_EQ(extrato.LarguraBobina, 302);
    EXPECT_DOUBLE_EQ(extrato.Margens.Topo, 2);
    EXPECT_DOUBLE_EQ(extrato.Margens.Fundo, 4);
    EXPECT_DOUBLE_EQ(extrato.Margens.Esquerda, 2);
    EXPECT_DOUBLE_EQ(extrato.Margens.Direita, 2);
    EXPECT_TRUE(extrato.MostrarPreview);
    EXPECT_TRUE(extrato.ImprimeQRCode);
    EXPECT_EQ(extrato.PrinterName, "Termica do caixa");
    EXPECT_EQ(extrato.Site, "Fone:1155741234 - www.mercadinhovm.com.br");

    // An empty name leaves the one chosen before.
    Config("SAT_IMP_NOME", V{});
    Config("SAT_IMP_PREVIEW", S("s"));
    Config("SAT_QRCODE", S("N"));
    Config("SAT_IMP_LARGURA", I{280});
    Config("SAT_IMP_TOPO", I{1});
    Config("SAT_IMP_FUNDO", I{5});
    Config("SAT_IMP_ESQUERDA", I{3});
    Config("SAT_IMP_DIREITA", I{6});
    Configura();
    EXPECT_EQ(extrato.PrinterName, "Termica do caixa");
    EXPECT_FALSE(extrato.MostrarPreview);
    EXPECT_FALSE(extrato.ImprimeQRCode);
    EXPECT_EQ(extrato.LarguraBobina, 280);
    EXPECT_DOUBLE_EQ(extrato.Margens.Topo, 1);
    EXPECT_DOUBLE_EQ(extrato.Margens.Fundo, 5);
    EXPECT_DOUBLE_EQ(extrato.Margens.Esquerda, 3);
    EXPECT_DOUBLE_EQ(extrato.Margens.Direita, 6);
}

// A null phone and site still give the fixed frame "Fone: - ". The logo is loaded only when
// imagens/Logo_Sat.jpg exists under the temporary folder, and it reaches whichever receipt is
// chosen.
TEST_F(PrepararImpressaoTest, SiteLineWithEmptyFieldsAndLogoOnlyWhenTheFileIsThere) {
    Executa("update empresa set telefone = null, site = null where id = 1");
    Configura();
    EXPECT_EQ(fiscal_->FiscalSATExtratoESCPOS1.Site, "Fone: - ");
    EXPECT_TRUE(fiscal_->FiscalSATExtratoESCPOS1.PictureLogo.empty());

    fs::create_directory(pasta_ / "imagens");
    // Any bytes will do; the test only checks they come back unchanged.
    const std::string bytes = std::string("\xFF\xD8\xFF\xE0", 4) + "logo da loja";
    std::ofstream(pasta_ / "imagens" / "Logo_Sat.jpg", std::ios::binary) << bytes;
    Configura();
    const auto& logo = fiscal_->FiscalSATExtratoESCPOS1.PictureLogo;
    EXPECT_EQ(std::string(logo.begin(), logo.end()), bytes);

    Config("SAT_IMPRESSORA", I{0});
    Configura();
    EXPECT_EQ(fiscal_->FiscalSATExtratoReport1.PictureLogo.size(), bytes.size());

    // The file taken away: the next showing prints without a logo.
    fs::remove(pasta_ / "imagens" / "Logo_Sat.jpg");
    // With the file removed the logo is cleared rather than kept from the previous Configura, and
    // no message box is shown for it.
    Configura();
    EXPECT_TRUE(fiscal_->FiscalSATExtratoReport1.PictureLogo.empty());
    EXPECT_TRUE(Mensagens().empty());
}

}  // namespace
