// What an answer of the device means for the sale, and the code and message a stage row keeps.
#include <gtest/gtest.h>

#include "issuing/recuperacao/DesfechoEnvio.h"
#include "issuing/recuperacao/EtapaEnvio.h"

namespace {

using issuing::DesfechoEnvio;

// Each case goes through ClassificaResposta, and a failure names its code. Codes such as 0, 11003
// and kCodigoNaoMontado are expected as Incerto.
TEST(DesfechoEnvio, EachAnswerOfASaleSaysWhatBecomesOfIt) {
    const struct {
        int codigo;
        DesfechoEnvio desfecho;
    } casos[] = {
        {6000, DesfechoEnvio::Autorizada},
        {6010, DesfechoEnvio::Recusada},
        {6005, DesfechoEnvio::Recusada},
        {6098, DesfechoEnvio::TentarDepois},
        {6001, DesfechoEnvio::TentarDepois},
        {6004, DesfechoEnvio::TentarDepois},
        {6006, DesfechoEnvio::TentarDepois},
        {6009, DesfechoEnvio::TentarDepois},
        {6099, DesfechoEnvio::Incerto},
        {6011, DesfechoEnvio::Incerto},
        {0, DesfechoEnvio::Incerto},
        {11003, DesfechoEnvio::Incerto},
        {issuing::kCodigoNaoMontado, DesfechoEnvio::Incerto},
    };
    for (const auto& c : casos) EXPECT_EQ(issuing::ClassificaResposta(c.codigo), c.desfecho) << c.codigo;
    // The monitor's own codes are no device's.
    EXPECT_GT(issuing::kCodigoNaoMontado, 20000);
    // The two monitor codes must differ, or a stored code could not tell kCodigoNaoMontado from
    // kCodigoRecusadoPelaRegra.
    EXPECT_NE(issuing::kCodigoNaoMontado, issuing::kCodigoRecusadoPelaRegra);
}

TEST(DesfechoEnvio, TheCodeAndMessageOfAStageRowGoBackApart) {
    // MensagemComCodigo writes the code, one space, then the message, and SeparaCodigo must return
    // both parts unchanged.
    const std::string guardada = issuing::MensagemComCodigo(6010, "Rejeicao: dest/CPF invalido");
    EXPECT_EQ(guardada, "6010 Rejeicao: dest/CPF invalido");
    const issuing::CodigoEMensagem lida = issuing::SeparaCodigo(guardada);
    EXPECT_EQ(lida.codigo, "6010");
    EXPECT_EQ(lida.mensagem, "Rejeicao: dest/CPF invalido");
    // What the recovery writes carries no code.
    EXPECT_EQ(issuing::SeparaCodigo("sessão 12 desconhecida pelo SAT").codigo, "");
    EXPECT_EQ(issuing::SeparaCodigo("sessão 12 desconhecida pelo SAT").mensagem,
              "sessão 12 desconhecida pelo SAT");
    // A leading word with letters in it is no code, while a digits-only text is taken whole as the
    // code.
    EXPECT_EQ(issuing::SeparaCodigo("123abc").codigo, "");
    EXPECT_EQ(issuing::SeparaCodigo("99001").codigo, "99001");
    // An empty stored text gives an empty message.
    EXPECT_EQ(issuing::SeparaCodigo("").mensagem, "");
}

}  // namespace
