/*
 * Checks how the SAT component works with its receipt printer and its mail sender. ExtratoGravador
 * and MailGravador record what they are asked to do instead of printing or sending. MensagemDe
 * turns a thrown EFiscalSATErro into its message so each refusal can be compared as text. The
 * tests cover the two-way link between component and receipt, the checks made before printing, the
 * receipt's defaults, and how mail recipients and the attachment are formed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sat/cfe/CFe.h"
#include "sat/cfe/CFeCanc.h"
#include "sat/device/FiscalSAT.h"
#include "sat/device/FiscalSATErro.h"
#include "sat/device/FiscalSATExtratoClass.h"
#include "sat/device/FiscalSATMailClass.h"

namespace {

using sat::TFiscalSAT;
using sat::TFiscalSATExtratoClass;

// A receipt that records what it was asked to print.
class ExtratoGravador : public TFiscalSATExtratoClass {
  public:
    // Each override calls the base first, so a call the base refuses by throwing records nothing.
    // Each entry names the layout and the ID of the document DocumentoCFe resolves for the call.
    void ImprimirExtrato(const cfe::TCFe* ACFe = nullptr) override {
        TFiscalSATExtratoClass::ImprimirExtrato(ACFe);
        impressos.push_back("completo " + DocumentoCFe(ACFe).infCFe.ID);
    }
    void ImprimirExtratoResumido(const cfe::TCFe* ACFe = nullptr) override {
        TFiscalSATExtratoClass::ImprimirExtratoResumido(ACFe);
        impressos.push_back("resumido " + DocumentoCFe(ACFe).infCFe.ID);
    }
    void ImprimirExtratoCancelamento(const cfe::TCFe* ACFe = nullptr,
                                     const cfe::TCFeCanc* ACFeCanc = nullptr) override {
        TFiscalSATExtratoClass::ImprimirExtratoCancelamento(ACFe, ACFeCanc);
        impressos.push_back("cancelamento " + DocumentoCFe(ACFe).infCFe.ID + " " +
                            DocumentoCFeCanc(ACFeCanc).infCFe.ID);
    }
    std::vector<std::string> impressos;
};

// A component of another type, used to reach the type check in SetFiscalSAT.
class OutroComponente : public sat::TComponente {};

// Returns the message of an EFiscalSATErro, or "(nenhum erro)" when the action returns normally;
// any other exception escapes to the test.
std::string MensagemDe(const std::function<void()>& acao) {
    try {
        acao();
    } catch (const sat::EFiscalSATErro& erro) {
        return erro.what();
    }
    return "(nenhum erro)";
}

TEST(SatDeviceExtrato, LigacaoMutuaTrocaEDesfaz) {
    TFiscalSAT fiscal;
    ExtratoGravador primeiro;
    ExtratoGravador segundo;

    // Setting the link from either side sets the other side too, and linking the component to a
    // new receipt unlinks the old one.
    primeiro.SetFiscalSAT(&fiscal);
    EXPECT_EQ(fiscal.Extrato(), &primeiro);

    fiscal.SetExtrato(&segundo);
    EXPECT_EQ(segundo.FiscalSAT(), &fiscal);
    EXPECT_EQ(primeiro.FiscalSAT(), nullptr);

    primeiro.SetFiscalSAT(&fiscal);
    EXPECT_EQ(fiscal.Extrato(), &primeiro);
    EXPECT_EQ(segundo.FiscalSAT(), nullptr);

    primeiro.SetFiscalSAT(nullptr);
    EXPECT_EQ(fiscal.Extrato(), nullptr);

    OutroComponente outro;
    // A component that is not a TFiscalSAT is refused with this message.
    EXPECT_EQ(MensagemDe([&] { primeiro.SetFiscalSAT(&outro); }),
              "FiscalSATExtrato.SAT deve ser do tipo TFiscalSAT");
}

TEST(SatDeviceExtrato, LigacaoCaiQuandoUmLadoSomeDeCena) {
    auto fiscal = std::make_unique<TFiscalSAT>();
    auto extrato = std::make_unique<ExtratoGravador>();
    fiscal->SetExtrato(extrato.get());
    // Destroying the receipt clears the component's pointer, and destroying the component clears
    // the receipt's, so neither is left pointing at a freed object.
    extrato.reset();
    EXPECT_EQ(fiscal->Extrato(), nullptr);

    ExtratoGravador sobrevivente;
    sobrevivente.SetFiscalSAT(fiscal.get());
    fiscal.reset();
    EXPECT_EQ(sobrevivente.FiscalSAT(), nullptr);
    // Once the link is gone, the receipt itself refuses to print.
    EXPECT_EQ(MensagemDe([&] { sobrevivente.ImprimirExtratoResumido(); }),
              "Componente FiscalSAT não atribuído");
}

TEST(SatDeviceExtrato, EntregaParaImpressaoComVerificacoes) {
    TFiscalSAT fiscal;
    EXPECT_EQ(MensagemDe([&] { fiscal.ImprimirExtratoResumido(); }),
              "Nenhum componente \"FiscalSATExtrato\" associado");

    ExtratoGravador extrato;
    extrato.SetFiscalSAT(&fiscal);
    // While CFe and CFeCanc have empty IDs, the component refuses each kind of print before the
    // receipt is reached, so nothing is recorded.
    EXPECT_EQ(MensagemDe([&] { fiscal.ImprimirExtrato(); }), "Nenhum CFe carregado na memória");
    EXPECT_EQ(MensagemDe([&] { fiscal.ImprimirExtratoResumido(); }), "Nenhum CFe carregado na memória");
    EXPECT_EQ(MensagemDe([&] { fiscal.ImprimirExtratoCancelamento(); }),
              "Nenhum CFeCanc ou CFe carregado na memória");
    EXPECT_TRUE(extrato.impressos.empty());

    // Setting just the ID counts as a loaded document, and each print call sets the receipt's
    // LayOut to match.
    fiscal.CFe().infCFe.ID = "111";
    fiscal.ImprimirExtratoResumido();
    EXPECT_EQ(extrato.LayOut(), sat::TLayOutExtrato::lResumido);
    fiscal.ImprimirExtrato();
    EXPECT_EQ(extrato.LayOut(), sat::TLayOutExtrato::lCompleto);
    fiscal.CFeCanc().infCFe.ID = "222";
    fiscal.ImprimirExtratoCancelamento();
    EXPECT_EQ(extrato.LayOut(), sat::TLayOutExtrato::lCancelamento);
    EXPECT_EQ(extrato.impressos,
              (std::vector<std::string>{"resumido 111", "completo 111", "cancelamento 111 222"}));

    // A document given directly needs no SAT component.
    ExtratoGravador avulso;
    cfe::TCFe documento;
    documento.infCFe.ID = "333";
    // The document passed in is printed even though avulso is linked to no component.
    avulso.ImprimirExtrato(&documento);
    EXPECT_EQ(avulso.impressos, std::vector<std::string>{"completo 333"});
}

TEST(SatDeviceExtrato, PadroesDoExtrato) {
    ExtratoGravador extrato;
    EXPECT_TRUE(extrato.ImprimeQRCode);
    EXPECT_EQ(extrato.NumCopias, 1);
    EXPECT_EQ(extrato.Mask_qCom, "0.0000");
    EXPECT_EQ(extrato.Mask_vUnCom, "0.000");
    EXPECT_EQ(extrato.Filtro, sat::TFiltroExtrato::fiNenhum);
    // An empty name stays empty and an absolute one is kept as given; a bare name becomes a
    // different, longer text that still contains it.
    EXPECT_EQ(extrato.NomeArquivo(), "");
    extrato.SetNomeArquivo("/tmp/extrato.pdf");
    EXPECT_EQ(extrato.NomeArquivo(), "/tmp/extrato.pdf");
    extrato.SetNomeArquivo("extrato.pdf");
    EXPECT_NE(extrato.NomeArquivo().find("extrato.pdf"), std::string::npos);
    EXPECT_NE(extrato.NomeArquivo(), "extrato.pdf");
}

}  // namespace

namespace {

class MailGravador : public sat::TFiscalSATMailClass {
  public:
    // Keeps the recipients, the attachment name and the attachment text; the subject and body are
    // ignored.
    void Enviar(const std::vector<std::string>& para, const std::string&, const std::vector<std::string>&,
                const std::string& nomeAnexo, const std::string& anexo) override {
        destinatarios = para;
        this->nomeAnexo = nomeAnexo;
        this->anexo = anexo;
    }
    std::vector<std::string> destinatarios;
    std::string nomeAnexo;
    std::string anexo;
};

TEST(SatDeviceMail, EnviaOCFeComoAnexoESeparaDestinatarios) {
    TFiscalSAT fiscal;
    EXPECT_EQ(MensagemDe([&] { fiscal.EnviarEmail("a@x.com"); }), "Componente FiscalMail não associado");

    auto mail = std::make_unique<MailGravador>();
    fiscal.SetMAIL(mail.get());
    fiscal.CFe().infCFe.ID = "35160911111111111111591234567890001234567890";
    fiscal.CFe().XMLOriginal = "<CFe/>";
    // When a semicolon is present the list is split on it alone, with blanks trimmed, so the comma
    // stays inside the second entry. With commas only, as below, the list is split on the commas.
    fiscal.EnviarEmail("a@x.com; b@y.com,c@z.com");
    EXPECT_EQ(mail->destinatarios, (std::vector<std::string>{"a@x.com", "b@y.com,c@z.com"}));
    // The attachment is named AD plus the loaded key plus .xml and holds the XMLOriginal text.
    EXPECT_EQ(mail->nomeAnexo, "AD35160911111111111111591234567890001234567890.xml");
    EXPECT_EQ(mail->anexo, "<CFe/>");
    fiscal.EnviarEmail("a@x.com, b@y.com");
    EXPECT_EQ(mail->destinatarios, (std::vector<std::string>{"a@x.com", "b@y.com"}));

    // Destroying the mail component clears the SAT's pointer to it.
    mail.reset();
    EXPECT_EQ(fiscal.MAIL(), nullptr);
}

}  // namespace
