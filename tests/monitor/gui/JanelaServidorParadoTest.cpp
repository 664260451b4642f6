// The window's timer over a database server that stops and comes back: each tick while it is
// down shows one box and switches the timer on again; the first tick after its return
// reconnects, runs the start-up and issues the sale that waited.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/monitor/core/ServidorParadoFixture.h"
#include "tests/monitor/window/ComJanela.h"

namespace {

namespace fs = std::filesystem;
using Kind = ui::ScriptedUserInterface::Kind;

class JanelaServidorParado : public ComJanela<ServidorParadoTest> {
  protected:
    void SetUp() override {
        ServidorParadoTest::SetUp();
        // The start-up run by the reconnection gives the printer the company's port, a file name
        // taken from the working folder: the program's folder, as a shop runs it.
        anterior_ = fs::current_path();
        fs::current_path(pasta_);
    }
    void TearDown() override {
        FechaJanela();
        fs::current_path(anterior_);
        ServidorParadoTest::TearDown();
    }

    fs::path anterior_;
};

TEST_F(JanelaServidorParado, TicksWhileTheServerIsDownShowOneBoxEachAndTheNextOneAfterItIssues) {
    ASSERT_NO_FATAL_FAILURE(CriaJanela());
    janela_->MostraCentralizada();
    ASSERT_EQ(janela_->Painel(1), "SAT Inicializado");
    Venda("a.txt", "JANELA-1");
    servidor_->Para();

    janela_->Timer1Timer();
    janela_->Timer1Timer();
    const std::vector<std::string> erros = Caixas(Kind::Error);
    ASSERT_EQ(erros.size(), 2u) << ::testing::PrintToString(erros);
    EXPECT_EQ(erros[0].rfind("Conexão com o banco de dados " + banco_ + " perdida: ", 0), 0u) << erros[0];
    EXPECT_EQ(erros[1].rfind("Sem conexão com o banco de dados " + banco_ + ": ", 0), 0u) << erros[1];
    EXPECT_EQ(janela_->PnInforma.text(), "Aguardando...");
    EXPECT_TRUE(janela_->Timer1.isActive());
    EXPECT_EQ(janela_->Timer1.interval(), 60000);

    servidor_->Inicia();
    Esperando("JANELA-1", "a.txt");
    janela_->Timer1Timer();
    EXPECT_EQ(Caixas(Kind::Error).size(), 2u) << ::testing::PrintToString(Caixas(Kind::Error));
    const std::string memo = janela_->MemoProcessados.toPlainText().toStdString();
    EXPECT_NE(memo.find("Reconectado ao banco de dados: " + banco_), std::string::npos) << memo;
    EXPECT_NE(memo.find("Enviado SAT do pedido: "), std::string::npos) << memo;
    EXPECT_EQ(janela_->Painel(1), "SAT Inicializado");
    EXPECT_TRUE(janela_->Timer1.isActive());
    Emitida("JANELA-1", "a.txt");
    EXPECT_EQ(Cupons(), 1);
    EXPECT_EQ(Recibos(pasta_ / "extrato.txt"), 1);
}

}  // namespace
