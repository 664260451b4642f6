// The monitor driven without a window: a stop request is taken between two
// cycles only, and --once's exit status. The stop requests are raised on the
// test's own thread from inside the cycle, where the program would receive
// them at the worst moment.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "monitor/headless/SemJanela.h"
#include "platform/core/StopRequests.h"
#include "tests/monitor/core/MonitorFixture.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

TEST_F(MonitorTest, AStopRequestDuringASaleWaitsForTheEndOfTheCycle) {
    ASSERT_NO_FATAL_FAILURE(Cria());
    platform::StopRequests pedidos;
    Venda("a.txt", "PARA-1");
    Venda("b.txt", "PARA-2");
    visor_.aoEvento = [this](const std::string& evento) {
        if (evento == "informa: Processando...") raise(SIGTERM);
        // Every showing sends the printer back to the test's file.
        if (evento == "status 1: SAT Inicializado")
            modulos_->fiscal->FiscalPosPrinter1.SetPorta(impressora_.string());
    };

    EXPECT_EQ(monitor::RodaSemJanela(*monitor_, pedidos, milliseconds(0)), monitor::kSaidaNormal);
    EXPECT_NE(Retorno("PARA-1").find("||6000|"), std::string::npos);
    EXPECT_EQ(visor_.informa.back(), "Aguardando...");
    EXPECT_TRUE(fs::exists(pasta_ / "txt" / "b.txt"));
    EXPECT_EQ(Retorno("PARA-2"), "");
}

// While the SAT component cannot be initialised, each timer tick tries the
// start-up sequence again instead of importing sales it could not issue; the
// error is shown once, the SAT panel says where things stand.
TEST_F(MonitorTest, WithoutAnInitialisedSatTheTimerRetriesTheStartUpAndImportsNothing) {
    Executa("update config set sat_modelo = 0 where id_empresa = 1");
    ASSERT_NO_FATAL_FAILURE(Cria());
    platform::StopRequests pedidos;
    Venda("a.txt", "ESPERA-1");
    int mostras = 0;
    visor_.aoEvento = [&mostras](const std::string& evento) {
        if (evento.rfind("status 0: ", 0) == 0 && ++mostras == 3) raise(SIGINT);
    };

    EXPECT_EQ(monitor::RodaSemJanela(*monitor_, pedidos, milliseconds(0)), monitor::kSaidaNormal);
    EXPECT_EQ(mostras, 3);
    EXPECT_EQ(Caixas(ui::ScriptedUserInterface::Kind::Error).size(), 1u);
    EXPECT_EQ(visor_.status[1], "SAT não Inicializado");
    EXPECT_TRUE(visor_.informa.empty());
    EXPECT_TRUE(fs::exists(pasta_ / "txt" / "a.txt"));
}

TEST_F(MonitorTest, OnceRunsOneCycleAndTellsHowItEnded) {
    const struct {
        const char* caso;
        int modeloSat;
        bool retornoEhArquivo;
        int saida;
    } casos[] = {
        {"venda emitida", 1, false, monitor::kSaidaNormal},
        {"sem SAT", 0, false, monitor::kSaidaInicioFalhou},
        {"retorno impossivel", 1, true, monitor::kSaidaCicloFalhou},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TearDown();
        SetUp();
        Executa("update config set sat_modelo = ? where id_empresa = 1", {std::int64_t{c.modeloSat}});
        if (c.retornoEhArquivo) std::ofstream(pasta_ / "Retorno") << "x";
        ASSERT_NO_FATAL_FAILURE(Cria());
        Venda("a.txt", "UMA-1");
        visor_.aoEvento = [this](const std::string& evento) {
            if (evento == "status 1: SAT Inicializado")
                modulos_->fiscal->FiscalPosPrinter1.SetPorta(impressora_.string());
        };
        EXPECT_EQ(monitor::RodaUmaVez(*monitor_), c.saida);
        // Without a SAT nothing is imported.
        EXPECT_EQ(fs::exists(pasta_ / "txt" / "a.txt"), c.modeloSat == 0);
    }
}

}  // namespace
