// The start-up sequence run at every showing of the window: the status panels,
// the errors that stop it, and a later showing with the SAT already initialised.
#include <gtest/gtest.h>

#include <string>

#include "monitor/core/ModulosMonitor.h"
#include "sat/device/FiscalSAT.h"
#include "tests/monitor/core/MonitorFixture.h"

namespace {

using Kind = ui::ScriptedUserInterface::Kind;
const char kEmpresa[] = "Empresa: 1 - MERCADINHO VILA MARIANA LTDA";

TEST_F(MonitorTest, FormShowStatusPanelsAndTheErrorsThatStopIt) {
    const struct {
        const char* caso;
        int modelo;
        std::string biblioteca;  // empty: the emulator
        std::string satStatus;
        std::string erro;  // part of the error box's text; empty: none
    } casos[] = {
        {"emulador", 1, "", "SAT Inicializado", ""},
        {"sem modelo", 0, "", "", "Modelo de SAT não definido"},
        {"biblioteca ausente", 1, "/nao-existe/libsat.so", "", "/nao-existe/libsat.so"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TearDown();
        SetUp();
        Executa("update config set sat_modelo = ? where id_empresa = 1", {std::int64_t{c.modelo}});
        if (!c.biblioteca.empty())
            Executa("update config set nome_dll_sat = ? where id_empresa = 1", {c.biblioteca});
        ASSERT_NO_FATAL_FAILURE(Cria());
        EXPECT_EQ(FormShow(), c.erro.empty());
        EXPECT_EQ(ctx_.idEmpresa, 1);
        EXPECT_EQ(visor_.status[0], kEmpresa);
        EXPECT_EQ(visor_.status[1], c.satStatus);
        EXPECT_EQ(monitor_->SatInicializado(), c.erro.empty());
        const auto erros = Caixas(Kind::Error);
        if (c.erro.empty()) {
            EXPECT_TRUE(erros.empty()) << erros.front();
        } else {
            ASSERT_EQ(erros.size(), 1u);
            EXPECT_NE(erros[0].find(c.erro), std::string::npos) << erros[0];
        }
    }
}

// A later showing applies the settings changed since, even a new SAT model
// (which the component refuses while initialised), and leaves it initialised.
TEST_F(MonitorTest, ALaterShowingKeepsTheSatInitialisedWithTheNewSettings) {
    ASSERT_NO_FATAL_FAILURE(Inicia());
    sat::TFiscalSAT& sat = modulos_->fiscal->FiscalSAT1;
    ASSERT_EQ(sat.Modelo(), sat::TFiscalSATModelo::satDinamico_cdecl);
    const std::string log = (pasta_ / "sat-novo.log").string();
    Executa("update config set sat_modelo = 2, path_arq_log_sat = ? where id_empresa = 1", {log});

    ASSERT_TRUE(FormShow()) << ::testing::PrintToString(Caixas(Kind::Error));
    EXPECT_TRUE(monitor_->SatInicializado());
    EXPECT_EQ(sat.Modelo(), sat::TFiscalSATModelo::satDinamico_stdcall);
    EXPECT_EQ(sat.ArqLOG(), log);
    EXPECT_EQ(visor_.status[1], "SAT Inicializado");

    // Switching the library off and on again is the only trace on the device.
    Venda("a.txt", "REAB-1");
    EXPECT_TRUE(monitor_->Timer1Timer());
    EXPECT_EQ(sat.Resposta().codigoDeRetorno, 6000);
}

// A later showing whose set-up fails leaves the component off, and the panel says so.
TEST_F(MonitorTest, ALaterShowingThatFailsDoesNotClaimAnInitialisedSat) {
    ASSERT_NO_FATAL_FAILURE(Inicia());
    Executa("update config set sat_modelo = 9 where id_empresa = 1");
    EXPECT_FALSE(FormShow());
    EXPECT_FALSE(monitor_->SatInicializado());
    EXPECT_EQ(visor_.status[1], "SAT não Inicializado");
    EXPECT_EQ(Caixas(Kind::Error).size(), 1u);
}

}  // namespace
