// The window driving the real core on the demo shop: a fresh demo database,
// the SAT emulator through the real binding, the boxes recorded, and the
// notification area of the test's own.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "tests/monitor/core/MonitorFixture.h"
#include "tests/monitor/window/ComJanela.h"

namespace {

using Clique = monitor::IconeBandeja::Clique;
using Kind = ui::ScriptedUserInterface::Kind;
const char kEmpresa[] = "Empresa: 1 - MERCADINHO VILA MARIANA LTDA";

class JanelaNoDemo : public ComJanela<MonitorTest> {
  protected:
    void TearDown() override {
        FechaJanela();
        MonitorTest::TearDown();
    }
};

TEST_F(JanelaNoDemo, TheStatusBarAfterTheStartUp) {
    const struct {
        const char* caso;
        std::string biblioteca;  // empty: the emulator
        const char* sat;
        std::vector<std::string> erros;
    } casos[] = {
        {"emulador", "", "SAT Inicializado", {}},
        // The start-up stops at the SAT's initialisation: the second panel stays empty.
        {"biblioteca ausente", "/nao-existe/libsat.so", "", {"/nao-existe/libsat.so"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TearDown();
        SetUp();
        if (!c.biblioteca.empty())
            Executa("update config set nome_dll_sat = ? where id_empresa = 1", {c.biblioteca});
        ASSERT_NO_FATAL_FAILURE(CriaJanela());
        janela_->MostraCentralizada();
        EXPECT_EQ(janela_->Painel(0), kEmpresa);
        EXPECT_EQ(janela_->Painel(1), c.sat);
        const auto erros = Caixas(Kind::Error);
        ASSERT_EQ(erros.size(), c.erros.size());
        for (std::size_t i = 0; i < erros.size(); ++i)
            EXPECT_NE(erros[i].find(c.erros[i]), std::string::npos);
        EXPECT_TRUE(janela_->isVisible());
        EXPECT_TRUE(janela_->Timer1.isActive());
    }
}

// Shown again from the notification area the start-up runs again; when it can no
// longer initialise the SAT, the panel says so instead of keeping the old state.
TEST_F(JanelaNoDemo, ALaterShowingFromTheIconRefreshesTheStatusBar) {
    ASSERT_NO_FATAL_FAILURE(CriaJanela());
    janela_->MostraCentralizada();
    ASSERT_EQ(janela_->Painel(1), "SAT Inicializado");
    ASSERT_FALSE(janela_->close());
    Executa("update config set nome_dll_sat = ? where id_empresa = 1",
            {std::string("/nao-existe/libsat.so")});

    bandeja_.Clica(Clique::DuploClique);
    EXPECT_TRUE(janela_->isVisible());
    EXPECT_EQ(bandeja_.icones, 0);
    EXPECT_EQ(janela_->Painel(0), kEmpresa);
    EXPECT_EQ(janela_->Painel(1), "SAT não Inicializado");
    EXPECT_EQ(Caixas(Kind::Error).size(), 1u);
}

TEST_F(JanelaNoDemo, ATickIssuesASaleAndTheLogShowsIt) {
    ASSERT_NO_FATAL_FAILURE(CriaJanela());
    janela_->MostraCentralizada();
    const auto arquivo = Venda("a.txt", "JAN-1");
    janela_->Timer1Timer();
    const auto id = std::to_string(monitor_->sIDPedido());
    EXPECT_EQ(janela_->MemoProcessados.toPlainText().toStdString(),
              "Processado o arquivo: " + arquivo.string() + "\nGerado SAT do pedido: " + id +
                  "\nEnviado SAT do pedido: " + id);
    EXPECT_EQ(janela_->PnInforma.text(), "Aguardando...");
    EXPECT_NE(Retorno("JAN-1").find("||6000|"), std::string::npos);
    EXPECT_TRUE(janela_->Timer1.isActive());
}

// While the SAT cannot be initialised the window does what the monitor without one does: a tick
// runs the start-up again instead of importing, the error is shown once and then only in the SAT
// panel, and the tick after the library is back issues the sale that waited.
TEST_F(JanelaNoDemo, WithTheSatLibraryMissingATickImportsNothingAndTriesTheStartUpAgain) {
    const db::Value biblioteca = Consulta("select nome_dll_sat from config where id_empresa = 1").rows[0][0];
    Executa("update config set nome_dll_sat = ? where id_empresa = 1",
            {std::string("/nao-existe/libsat.so")});
    ASSERT_NO_FATAL_FAILURE(CriaJanela());
    janela_->MostraCentralizada();
    ASSERT_EQ(Caixas(Kind::Error).size(), 1u);
    const auto arquivo = Venda("a.txt", "JAN-2");

    for (int tick = 0; tick < 3; ++tick) {
        janela_->Timer1Timer();
        EXPECT_TRUE(janela_->Timer1.isActive());
    }
    EXPECT_EQ(Caixas(Kind::Error).size(), 1u);
    EXPECT_TRUE(Caixas(Kind::Message).empty());
    EXPECT_EQ(janela_->Painel(1), "SAT não Inicializado");
    EXPECT_EQ(janela_->MemoProcessados.toPlainText().toStdString(), "");
    EXPECT_TRUE(std::filesystem::exists(arquivo));
    EXPECT_TRUE(Consulta("select id from pedido where numdav = 'JAN-2'").rows.empty());

    Executa("update config set nome_dll_sat = ? where id_empresa = 1", {biblioteca});
    janela_->Timer1Timer();
    EXPECT_EQ(janela_->Painel(1), "SAT Inicializado");
    EXPECT_FALSE(std::filesystem::exists(arquivo));
    EXPECT_NE(Retorno("JAN-2").find("||6000|"), std::string::npos);
    EXPECT_EQ(Caixas(Kind::Error).size(), 1u);
}

// A cycle that an error leaves (here the return file, with a file where its folder goes): the
// error is shown and the timer is on again, so the next minute's cycle still runs.
TEST_F(JanelaNoDemo, ATickThatMeetsAnErrorLeavesTheTimerOn) {
    ASSERT_NO_FATAL_FAILURE(CriaJanela());
    janela_->MostraCentralizada();
    std::ofstream(pasta_ / "Retorno") << "x";
    Venda("a.txt", "JAN-3");
    ui_.ClearCalls();

    janela_->Timer1Timer();
    const auto erros = Caixas(Kind::Error);
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_NE(erros[0].find("Retorno"), std::string::npos) << erros[0];
    EXPECT_TRUE(janela_->Timer1.isActive());
    EXPECT_EQ(janela_->Timer1.interval(), 60000);

    // With the folder back, the next tick gives the sale its return file.
    std::filesystem::remove(pasta_ / "Retorno");
    janela_->Timer1Timer();
    EXPECT_NE(Retorno("JAN-3").find("||6000|"), std::string::npos);
    EXPECT_TRUE(janela_->Timer1.isActive());
}

}  // namespace
