// The sample hand-off files shipped in samples/ for terminal 001 of the demo
// shop: each is imported into a fresh demo database, made into a CF-e and
// authorised by the SAT emulator, as the processing cycle does with a file
// the front end drops. A sample that the device would refuse would teach a
// shop the wrong file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>

#include "issuing/cfe/GerarSAT.h"
#include "issuing/importacao/ImportacaoPedido.h"
#include "sat/cfe/CFe.h"
#include "tests/issuing/IssuingFixture.h"

namespace {

namespace fs = std::filesystem;

struct Amostra {
    const char* arquivo;
    std::size_t itens;
    std::size_t pagamentos;
    const char* destinatario;  // CPF or CNPJ digits the coupon names; empty for none
    const char* troco;         // the change line of the coupon's remarks; empty for none
};

void PrintTo(const Amostra& amostra, std::ostream* os) {
    *os << amostra.arquivo;
}

class AmostrasTest : public IssuingTest, public ::testing::WithParamInterface<Amostra> {
  protected:
    void SetUp() override {
        IssuingTest::SetUp();
        PreparaEmulador(3);
        Configura();
        fiscal_->FiscalSAT1.Inicializar();
        zarvell_->Dados_Pedido(0, 0);
        zarvell_->Dados_PedidoItens(0);
        zarvell_->Dados_PedidoFP(0, false);
    }
};

TEST_P(AmostrasTest, ImportedAndAuthorised) {
    const Amostra& amostra = GetParam();
    const fs::path txt = pasta_ / "txt";
    fs::create_directories(txt);
    const fs::path arquivo = txt / amostra.arquivo;
    fs::copy_file(fs::path(SAMPLES_DIR) / amostra.arquivo, arquivo);

    issuing::TImportacaoPedido importacao(*zarvell_, std::chrono::milliseconds(0));
    ASSERT_TRUE(importacao.CarregaDadosClientDataSet(arquivo)) << testing::PrintToString(Mensagens());
    EXPECT_FALSE(fs::exists(arquivo));
    const int id = static_cast<int>(zarvell_->CdsPedidos.FieldByName("ID").AsInteger());

    ASSERT_TRUE(issuing::GerarSAT(*zarvell_, *produtos_, config_, *fiscal_, id));
    fiscal_->FiscalSAT1.EnviarDadosVenda();
    const auto& resposta = fiscal_->FiscalSAT1.Resposta();
    ASSERT_EQ(resposta.codigoDeRetorno, 6000) << resposta.mensagemRetorno;

    const cfe::TCFe& cupom = fiscal_->FiscalSAT1.CFe();
    EXPECT_EQ(cupom.infCFe.ID.size(), 44u);
    EXPECT_EQ(cupom.Det.size(), amostra.itens);
    EXPECT_EQ(cupom.Pagto.size(), amostra.pagamentos);
    EXPECT_EQ(cupom.Dest.CNPJCPF, amostra.destinatario);
    // The cash payment is net of the change, so the change reaches the coupon as a remark.
    const std::string troco = std::string("Valor do troco: R$") + amostra.troco;
    EXPECT_EQ(cupom.InfAdic.infCpl.find(troco) != std::string::npos, *amostra.troco != '\0')
        << cupom.InfAdic.infCpl;
    EXPECT_TRUE(Mensagens().empty()) << testing::PrintToString(Mensagens());
}

INSTANTIATE_TEST_SUITE_P(Samples, AmostrasTest,
                         ::testing::Values(Amostra{"venda-simples.txt", 2, 1, "", ""},
                                           Amostra{"venda-cpf.txt", 2, 1, "52998224725", ""},
                                           Amostra{"venda-pagamentos.txt", 3, 2, "", "2,38"}),
                         [](const auto& info) {
                             std::string nome = fs::path(info.param.arquivo).stem().string();
                             for (char& c : nome)
                                 if (c == '-') c = '_';
                             return nome;
                         });

}  // namespace
