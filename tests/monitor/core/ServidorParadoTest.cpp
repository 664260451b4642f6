// The database server stops under a running monitor and comes back: every sale is then either
// issued and reported (key in the sale, answer in NFE_XML, return file with 6000, one coupon at
// the device, one receipt) or still waiting in `txt` with nothing of it stored, never half; and
// the monitor goes on issuing without a restart. The server is a private one (its own port,
// configuration, lock folder and security database); it stops at fixed points of the cycle,
// from the monitor's own display events.
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "monitor/headless/SemJanela.h"
#include "platform/core/StopRequests.h"
#include "tests/monitor/core/ServidorParadoFixture.h"

namespace {

namespace fs = std::filesystem;
using Kind = ui::ScriptedUserInterface::Kind;

// The server stops at a point of the sale's way through the cycle: that cycle shows one error
// naming the database and the reconnection; a cycle while it is down shows one more; once it is
// up, the next cycle reconnects, settles the sale in flight and issues a new one.
TEST_F(ServidorParadoTest, StoppedDuringASaleTheMonitorReconnectsAndSettlesItOnce) {
    const struct {
        const char* caso;
        const char* evento;  // the server stops when the monitor shows this
    } casos[] = {
        {"importada, ainda não gerada", "linha: Processado o arquivo: "},
        {"gerada, ainda não enviada", "linha: Gerado SAT do pedido: "},
        {"o SAT autorizou, nada registrado", "linha: Enviado SAT do pedido: "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(Inicia());
        Venda("a.txt", "PARADO-1");
        bool parado = false;
        visor_.aoEvento = [&](const std::string& evento) {
            ImpressoraDoTeste(evento);
            if (!parado && evento.rfind(c.evento, 0) == 0) {
                parado = true;
                servidor_->Para();
            }
        };

        EXPECT_FALSE(monitor_->Timer1Timer());
        ASSERT_TRUE(parado);
        std::vector<std::string> erros = Caixas(Kind::Error);
        ASSERT_EQ(erros.size(), 1u) << ::testing::PrintToString(erros);
        EXPECT_EQ(erros[0].rfind("Conexão com o banco de dados " + banco_ + " perdida: ", 0), 0u) << erros[0];
        EXPECT_NE(erros[0].find("O monitor vai reconectar no próximo ciclo."), std::string::npos) << erros[0];
        EXPECT_EQ(visor_.informa.back(), "Aguardando...");

        // Down: each cycle tells so once and ends; nothing is imported.
        Venda("b.txt", "PARADO-2");
        EXPECT_FALSE(monitor_->Timer1Timer());
        erros = Caixas(Kind::Error);
        ASSERT_EQ(erros.size(), 2u) << ::testing::PrintToString(erros);
        EXPECT_EQ(erros[1].rfind("Sem conexão com o banco de dados " + banco_ + ": ", 0), 0u) << erros[1];
        EXPECT_NE(erros[1].find("O monitor tentará reconectar no próximo ciclo."), std::string::npos);
        EXPECT_TRUE(fs::exists(pasta_ / "txt" / "b.txt"));

        servidor_->Inicia();
        Esperando("PARADO-2", "b.txt");
        for (int ciclo = 0; ciclo < 3; ++ciclo) EXPECT_TRUE(monitor_->Timer1Timer()) << "ciclo " << ciclo;
        EXPECT_TRUE(NoLog("Reconectado ao banco de dados: " + banco_));
        EXPECT_EQ(Caixas(Kind::Error).size(), 2u) << ::testing::PrintToString(Caixas(Kind::Error));
        Emitida("PARADO-1", "a.txt");
        Emitida("PARADO-2", "b.txt");
        EXPECT_EQ(Cupons(), 2);
        EXPECT_EQ(Recibos(), 2);
        EXPECT_TRUE(NoServidor("select idpedido from pedido_sat").rows.empty());
    }
}

// The server stops while the receipt goes to the printer, after the sale's key and answer were
// recorded: the receipt is not printed again when the monitor is back, and the return file the
// cycle wrote is the one the front end keeps. Before, the stage mark came after the receipt, so
// the loss left the sale as "sent" and the recovery printed it a second time.
TEST_F(ServidorParadoTest, StoppedWhileTheReceiptPrintsItIsNotPrintedAgain) {
    ASSERT_NO_FATAL_FAILURE(Inicia());
    bool parado = false;
    // Every set-up of the printer (the modules are made again after the loss) gets the hook that
    // writes to the test's file and, at the first receipt, stops the server.
    const auto ligaImpressora = [&] {
        sat::TFiscalPosPrinter& impressora = modulos_->fiscal->FiscalPosPrinter1;
        impressora.SetPorta(impressora_.string());
        impressora.SetOnEnviarDados([&](std::string_view bytes) {
            std::ofstream(impressora_, std::ios::binary | std::ios::app) << bytes;
            if (!parado) {
                parado = true;
                servidor_->Para();
            }
        });
    };
    ligaImpressora();
    visor_.aoEvento = [&](const std::string& evento) {
        if (evento == "status 1: SAT Inicializado") ligaImpressora();
    };
    Venda("a.txt", "RECIBO-1");

    EXPECT_FALSE(monitor_->Timer1Timer());
    ASSERT_TRUE(parado);
    EXPECT_EQ(Recibos(), 1);
    const std::vector<std::string> erros = Caixas(Kind::Error);
    ASSERT_EQ(erros.size(), 1u) << ::testing::PrintToString(erros);
    EXPECT_EQ(erros[0].rfind("Conexão com o banco de dados " + banco_ + " perdida: ", 0), 0u) << erros[0];
    const fs::path retorno = pasta_ / "Retorno" / "47351928000184_RECIBO-1.txt";
    ASSERT_NE(Retorno("RECIBO-1").find("||6000|"), std::string::npos);
    struct stat antes {};
    ASSERT_EQ(::stat(retorno.c_str(), &antes), 0);

    servidor_->Inicia();
    for (int ciclo = 0; ciclo < 2; ++ciclo) EXPECT_TRUE(monitor_->Timer1Timer()) << "ciclo " << ciclo;
    EXPECT_TRUE(NoLog("Reconectado ao banco de dados: " + banco_));
    Emitida("RECIBO-1", "a.txt");
    EXPECT_EQ(Recibos(), 1);
    EXPECT_EQ(Cupons(), 1);
    struct stat depois {};
    ASSERT_EQ(::stat(retorno.c_str(), &depois), 0);
    EXPECT_EQ(depois.st_ino, antes.st_ino) << "the return file was written again";
    EXPECT_TRUE(NoServidor("select idpedido from pedido_sat").rows.empty());
}

// A box the scan shows (a sale number already imported) stops the server: the next file's import
// fails, and the scan ends there rather than failing again for every file left. The files not
// imported wait in `txt` and are issued after the reconnection.
TEST_F(ServidorParadoTest, StoppedDuringTheScanTheFilesLeftWaitAndAreIssuedAfterTheReconnection) {
    ASSERT_NO_FATAL_FAILURE(Inicia());
    Venda("a.txt", "DUP-1");
    ASSERT_TRUE(monitor_->Timer1Timer());
    ASSERT_EQ(Recibos(), 1);

    struct UiQueParaOServidor : UiGravada {
        using UiGravada::UiGravada;
        void ShowWarning(const std::string& texto) override {
            UiGravada::ShowWarning(texto);
            if (servidor != nullptr) std::exchange(servidor, nullptr)->Para();
        }
        ServidorPrivado* servidor = nullptr;
    } ui{eventos_};
    // This test's boxes in the program's context until it ends.
    const struct Devolve {
        db::Contexto& ctx;
        ui::UserInterface* antes;
        ~Devolve() { ctx.ui = antes; }
    } devolve{ctx_, std::exchange(ctx_.ui, &ui)};
    ui.servidor = servidor_.get();
    visor_.aoEvento = [this](const std::string& evento) { ImpressoraDoTeste(evento); };
    Venda("a.txt", "DUP-1");
    Venda("b.txt", "NOVA-1");
    Venda("c.txt", "NOVA-2");

    EXPECT_FALSE(monitor_->Timer1Timer());
    ASSERT_EQ(ui.servidor, nullptr);
    // One box for the loss; none of the import's own, and none for c.txt.
    const std::vector<std::string> erros = ui.Texts(Kind::Error);
    ASSERT_EQ(erros.size(), 1u) << ::testing::PrintToString(erros);
    EXPECT_EQ(erros[0].rfind("Conexão com o banco de dados " + banco_ + " perdida: ", 0), 0u) << erros[0];
    EXPECT_TRUE(ui.Texts(Kind::Message).empty()) << ::testing::PrintToString(ui.Texts(Kind::Message));
    EXPECT_EQ(ui.Texts(Kind::Warning).size(), 1u);
    servidor_->Inicia();
    Esperando("NOVA-1", "b.txt");
    Esperando("NOVA-2", "c.txt");

    for (int ciclo = 0; ciclo < 3; ++ciclo) EXPECT_TRUE(monitor_->Timer1Timer()) << "ciclo " << ciclo;
    Emitida("NOVA-1", "b.txt");
    Emitida("NOVA-2", "c.txt");
    EXPECT_EQ(Cupons(), 3);
    // The printer file keeps every receipt: DUP-1's, then NOVA-1's and NOVA-2's.
    EXPECT_EQ(Recibos(), 3);
}

// Without a window: the server is down at a tick and up at a later one. The ticks in between
// fail with one message each, the sale waits in `txt`, and the tick after the server's return
// reconnects and issues it.
TEST_F(ServidorParadoTest, DownAtATickUpAtALaterOneTheHeadlessMonitorGoesOn) {
    ASSERT_NO_FATAL_FAILURE(Cria());
    platform::StopRequests pedidos;
    Venda("a.txt", "VOLTA-1");
    int verificando = 0;
    int aguardando = 0;
    visor_.aoEvento = [&](const std::string& evento) {
        ImpressoraDoTeste(evento);
        if (evento == "informa: Verificando..." && ++verificando == 1) servidor_->Para();
        if (evento == "informa: Aguardando..." && ++aguardando == 2) {
            // Two ticks found it down: the loss, then one failed reconnection.
            servidor_->Inicia();
            Esperando("VOLTA-1", "a.txt");
        }
        if (evento.rfind("linha: Enviado SAT do pedido: ", 0) == 0) raise(SIGTERM);
    };

    EXPECT_EQ(monitor::RodaSemJanela(*monitor_, pedidos, std::chrono::milliseconds(0)),
              monitor::kSaidaNormal);
    EXPECT_EQ(aguardando, 3);
    const std::vector<std::string> erros = Caixas(Kind::Error);
    ASSERT_EQ(erros.size(), 2u) << ::testing::PrintToString(erros);
    EXPECT_EQ(erros[0].rfind("Conexão com o banco de dados " + banco_ + " perdida: ", 0), 0u) << erros[0];
    EXPECT_EQ(erros[1].rfind("Sem conexão com o banco de dados " + banco_ + ": ", 0), 0u) << erros[1];
    Emitida("VOLTA-1", "a.txt");
    EXPECT_EQ(Cupons(), 1);
    EXPECT_EQ(Recibos(), 1);
}

}  // namespace
