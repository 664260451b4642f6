// The processing cycle on the demo shop: what the window shows, what the
// database keeps, what the printer and the front end receive.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "monitor/core/ModulosMonitor.h"
#include "platform/ports/PortFactory.h"
#include "sat/cfe/CFe.h"
#include "tests/monitor/core/LinhaQueCai.h"
#include "tests/monitor/core/MonitorFixture.h"
#include "tests/platform/ports/TestChannels.h"

namespace {

namespace fs = std::filesystem;
using Kind = ui::ScriptedUserInterface::Kind;
using Eventos = std::vector<std::string>;

const Eventos kNadaImportado = {"informa: Verificando...", "mensagens", "informa: Aguardando...",
                                "mensagens"};

class CicloTest : public MonitorTest {
  protected:
    // The id of the header stored for a sale number.
    int Pedido(const std::string& numDav) {
        const db::RowSet linhas = Consulta("select id from pedido where numdav = ?", {numDav});
        return linhas.rows.empty() ? 0 : static_cast<int>(db::ValueToInt(linhas.rows.at(0).at(0)));
    }
    const sat::TFiscalSATResposta& Resposta() const { return modulos_->fiscal->FiscalSAT1.Resposta(); }
};

TEST_F(CicloTest, NothingToImportOnlyMovesThePanel) {
    const struct {
        const char* caso;
        void (*prepara)(const fs::path& txt);
    } casos[] = {
        {"pasta vazia", [](const fs::path&) {}},
        {"sem pasta", [](const fs::path& txt) { fs::remove_all(txt); }},
        {"subpasta x.txt", [](const fs::path& txt) { fs::create_directories(txt / "x.txt"); }},
        {"outra extensao", [](const fs::path& txt) { std::ofstream(txt / "venda.csv") << "|N|"; }},
    };
    ASSERT_NO_FATAL_FAILURE(Inicia());
    for (const auto& c : casos) {
        fs::remove_all(pasta_ / "txt");
        fs::create_directories(pasta_ / "txt");
        c.prepara(pasta_ / "txt");
        eventos_.clear();
        EXPECT_TRUE(monitor_->Timer1Timer()) << c.caso;
        EXPECT_EQ(eventos_, kNadaImportado) << c.caso;
        EXPECT_EQ(monitor_->sIDPedido(), 0) << c.caso;
        EXPECT_TRUE(ui_.Calls().empty() || ui_.Calls().back().kind == Kind::ProcessMessages) << c.caso;
        EXPECT_TRUE(Caixas(Kind::Error).empty()) << c.caso;
        EXPECT_TRUE(Caixas(Kind::Message).empty()) << c.caso;
    }
}

TEST_F(CicloTest, AnAuthorisedSaleIsLoggedStoredPrintedAndReturned) {
    ASSERT_NO_FATAL_FAILURE(Inicia());
    const fs::path arquivo = Venda("venda.txt", "OK-1");

    EXPECT_TRUE(monitor_->Timer1Timer());
    const int id = Pedido("OK-1");
    ASSERT_GT(id, 0);
    EXPECT_EQ(monitor_->sIDPedido(), id);
    const std::string n = std::to_string(id);
    EXPECT_EQ(
        eventos_,
        (Eventos{"informa: Verificando...", "mensagens", "linha: Processado o arquivo: " + arquivo.string(),
                 "informa: Processando...", "mensagens", "linha: Gerado SAT do pedido: " + n,
                 "linha: Enviado SAT do pedido: " + n, "informa: Aguardando...", "mensagens"}));
    EXPECT_FALSE(fs::exists(arquivo));
    EXPECT_TRUE(Caixas(Kind::Error).empty());
    EXPECT_TRUE(Caixas(Kind::Message).empty());

    const sat::TFiscalSATResposta& r = Resposta();
    ASSERT_EQ(r.codigoDeRetorno, 6000);
    const std::string chave = modulos_->fiscal->FiscalSAT1.CFe().infCFe.ID;
    ASSERT_EQ(chave.size(), 44u);
    const db::RowSet venda =
        Consulta("select chave_nfe, codigosefaz, numerosessao from pedido where id = ?", {std::int64_t{id}});
    EXPECT_EQ(db::ValueToText(venda.rows.at(0)[0]), chave);
    EXPECT_EQ(db::ValueToInt(venda.rows.at(0)[1]), r.codigoSEFAZ);
    EXPECT_EQ(db::ValueToInt(venda.rows.at(0)[2]), r.numeroSessao);
    const db::RowSet xml = Consulta("select arquivo from nfe_xml where chave = ?", {chave});
    ASSERT_EQ(xml.rows.size(), 1u);
    EXPECT_EQ(db::ValueToText(xml.rows[0][0]), r.RetornoStr);

    const std::string impresso = LeArquivo(impressora_);
    EXPECT_EQ(impresso.rfind("\x1b@", 0), 0u) << "ESC/POS starts by resetting the printer";
    EXPECT_GT(impresso.size(), 200u);

    const std::string retorno = Retorno("OK-1");
    EXPECT_EQ(retorno.rfind("OK-1|40|47351928000184|", 0), 0u) << retorno;
    EXPECT_NE(retorno.find("||6000|" + r.mensagemRetorno + "|"), std::string::npos) << retorno;

    // The record sets are left empty for the next cycle.
    EXPECT_TRUE(modulos_->zarvell->CdsPedidos.IsEmpty());
    EXPECT_TRUE(modulos_->zarvell->CdsPedidoItens.IsEmpty());
}

TEST_F(CicloTest, ARefusedSaleLogsTheDeviceMessagesAndReturnsItsCode) {
    ASSERT_NO_FATAL_FAILURE(Inicia());
    Emulador("[FALHAS]\r\nCodigoRetorno=06010\r\nFuncoes=EnviarDadosVenda\r\n");
    const fs::path arquivo = Venda("recusada.txt", "NAO-1");

    EXPECT_TRUE(monitor_->Timer1Timer());
    const int id = Pedido("NAO-1");
    ASSERT_GT(id, 0);
    const sat::TFiscalSATResposta& r = Resposta();
    ASSERT_EQ(r.codigoDeRetorno, 6010);
    const std::string n = std::to_string(id);
    EXPECT_EQ(visor_.linhas,
              (Eventos{"Processado o arquivo: " + arquivo.string(), "Gerado SAT do pedido: " + n,
                       "Erro ao enviar SAT do pedido: " + n, "Messagem do retorno: " + r.mensagemRetorno,
                       "Mensagem da seFaz: " + r.mensagemSEFAZ}));
    EXPECT_FALSE(r.mensagemRetorno.empty());
    EXPECT_EQ(visor_.informa, (Eventos{"Verificando...", "Processando...", "Aguardando..."}));
    EXPECT_NE(Retorno("NAO-1").find("||6010|" + r.mensagemRetorno + "|"), std::string::npos)
        << Retorno("NAO-1");
    const db::RowSet venda = Consulta("select chave_nfe from pedido where id = ?", {std::int64_t{id}});
    EXPECT_TRUE(std::holds_alternative<std::monostate>(venda.rows.at(0)[0]));
    EXPECT_FALSE(fs::exists(impressora_));
    EXPECT_TRUE(Caixas(Kind::Error).empty());
}

TEST_F(CicloTest, OneSaleACycleInTheOrderOfAWindowsListing) {
    ASSERT_NO_FATAL_FAILURE(Inicia());
    Venda("b.txt", "B-2");
    Venda("A.TXT", "A-1");
    Venda("outra-extensao.csv", "C-3");

    ASSERT_TRUE(monitor_->Timer1Timer());
    EXPECT_GT(Pedido("A-1"), 0);
    EXPECT_EQ(Pedido("B-2"), 0);
    EXPECT_EQ(monitor_->sIDPedido(), Pedido("A-1"));
    EXPECT_TRUE(fs::exists(pasta_ / "txt" / "b.txt"));

    ASSERT_TRUE(monitor_->Timer1Timer());
    EXPECT_GT(Pedido("B-2"), 0);
    EXPECT_EQ(monitor_->sIDPedido(), Pedido("B-2"));
    EXPECT_NE(Retorno("A-1").find("|6000|"), std::string::npos);
    EXPECT_NE(Retorno("B-2").find("|6000|"), std::string::npos);

    eventos_.clear();
    ASSERT_TRUE(monitor_->Timer1Timer());
    EXPECT_EQ(eventos_, kNadaImportado);
    EXPECT_EQ(Pedido("C-3"), 0);
}

TEST_F(CicloTest, AnotherTerminalsFileStaysAndLaterFilesStillGo) {
    ASSERT_NO_FATAL_FAILURE(Inicia());
    const fs::path outro = Venda("a.txt", "OUTRO-1", "002");
    const fs::path nosso = Venda("b.txt", "NOSSO-1");

    ASSERT_TRUE(monitor_->Timer1Timer());
    EXPECT_TRUE(fs::exists(outro));
    EXPECT_FALSE(fs::exists(nosso));
    EXPECT_EQ(Pedido("OUTRO-1"), 0);
    EXPECT_GT(Pedido("NOSSO-1"), 0);
    EXPECT_EQ(visor_.linhas.at(0), "Processado o arquivo: " + nosso.string());

    // Read again on every later cycle, without effect.
    eventos_.clear();
    ASSERT_TRUE(monitor_->Timer1Timer());
    EXPECT_EQ(eventos_, kNadaImportado);
    EXPECT_TRUE(fs::exists(outro));
}

// After the device has issued the coupon, neither a printer nor a database
// failure may keep the front end from its return file.
TEST_F(CicloTest, AfterAnAuthorisationFailuresAreShownAndTheReturnFileStillGoesOut) {
    const struct {
        const char* caso;
        bool impressoraQuebrada;
        bool semProcedimento;
        Kind caixa;
    } casos[] = {
        {"impressora", true, false, Kind::Message},
        {"nfe_xml_iu", false, true, Kind::Error},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(Inicia());
        if (c.impressoraQuebrada)
            modulos_->fiscal->FiscalPosPrinter1.SetPorta((pasta_ / "nao-existe" / "impressora.txt").string());
        if (c.semProcedimento) Executa("drop procedure nfe_xml_iu");
        Venda("a.txt", "F-1");
        Venda("b.txt", "F-2");

        EXPECT_TRUE(monitor_->Timer1Timer());
        ASSERT_EQ(Resposta().codigoDeRetorno, 6000);
        EXPECT_EQ(Caixas(c.caixa).size(), 1u) << ::testing::PrintToString(ui_.Calls().size());
        EXPECT_NE(Retorno("F-1").find("||6000|"), std::string::npos);
        EXPECT_EQ(visor_.informa.back(), "Aguardando...");
        const db::RowSet chave = Consulta("select chave_nfe from pedido where numdav = 'F-1'");
        EXPECT_EQ(db::ValueToText(chave.rows.at(0)[0]).size(), 44u);

        // And the next cycle runs as usual.
        EXPECT_TRUE(monitor_->Timer1Timer());
        EXPECT_NE(Retorno("F-2").find("||6000|"), std::string::npos);
    }
}

// A network printer that drops the line while the receipt goes out: before its first byte (the
// line is opened again and the receipt prints whole), or after its first 64 bytes, when the monitor
// is still writing (it is told, with the printer's port and the technician's reprint command). A
// receipt that may have been cut is never printed again by itself: neither by the next cycle nor by
// the recovery that records a key the header refused at first. The coupon is recorded and returned
// once, the next sale's receipt goes out whole on a new connection, and the technician's reprint
// prints the cut one from the stored answer.
TEST_F(CicloTest, APrinterThatDropsTheLineMidReceiptIsShownAndTheCutReceiptIsNeverPrintedAgainByItself) {
    const struct {
        const char* caso;
        std::size_t antes;  // bytes the printer takes before it ends the line
        bool chaveRecusada;
    } casos[] = {
        {"before the first byte", 0, false},
        {"mid-receipt", 64, false},
        {"mid-receipt, key refused by the header", 64, true},
    };
    // Each receipt prints its coupon's key once, in groups of four digits.
    const auto recibosDe = [](const std::string& impresso, const std::string& chave) {
        std::string grupos;
        for (std::size_t i = 0; i < chave.size(); i += 4) grupos += (i ? " " : "") + chave.substr(i, 4);
        int n = 0;
        for (auto p = impresso.find(grupos); p != std::string::npos; p = impresso.find(grupos, p + 1)) ++n;
        return n;
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(Inicia());
        testing_channels::TcpListener impressora;
        const std::string porta = "TCP:127.0.0.1:" + std::to_string(impressora.Port());
        // The shop's printer is this one, for the technician's reprint too.
        Executa("update config set sat_pos_porta = ? where id_empresa = 1", {porta});
        sat::TFiscalPosPrinter& pos = modulos_->fiscal->FiscalPosPrinter1;
        pos.SetPorta(porta);
        std::string cortado;
        std::function<void()> queda = [&] {
            cortado = testing_channels::ReadExactly(impressora.Accept(), c.antes);
            impressora.ResetPeer();
        };
        pos.SetFabricaPorta([&](const std::string& nome) -> std::unique_ptr<platform::Port> {
            return std::make_unique<LinhaQueCai>(platform::CreatePort(nome), c.antes,
                                                 std::exchange(queda, {}));
        });
        // Every byte the printer got on the lines after the drop, each read to its end.
        const auto depois = [&] {
            pos.Desativar();
            std::string tudo;
            while (impressora.Waiting()) {
                tudo += testing_channels::ReadExactly(impressora.Accept(), std::size_t{1} << 24);
                impressora.ClosePeer();
            }
            return tudo;
        };
        if (c.chaveRecusada) {
            Executa("create table falha_chave (x integer)");
            Executa("insert into falha_chave values (1)");
            Executa("create exception sem_chave 'chave recusada pelo teste'");
            Executa(
                "create trigger pedido_sem_chave for pedido before update as begin "
                "if (new.chave_nfe is not null and exists (select 1 from falha_chave)) then exception "
                "sem_chave; end");
        }
        Venda("a.txt", "T-1");
        Venda("b.txt", "T-2");

        EXPECT_TRUE(monitor_->Timer1Timer());
        ASSERT_EQ(Resposta().codigoDeRetorno, 6000);
        const std::string chave = modulos_->fiscal->FiscalSAT1.CFe().infCFe.ID;
        ASSERT_EQ(chave.size(), 44u);
        ASSERT_FALSE(queda) << "the printer never got the receipt";
        EXPECT_EQ(cortado.size(), c.antes);
        if (c.antes > 0) {
            EXPECT_EQ(cortado.rfind("\x1b@", 0), 0u) << "the receipt begins with the printer's reset";
        }
        std::vector<std::string> daImpressora;
        for (const std::string& caixa : Caixas(Kind::Message))
            if (caixa.rfind("Erro ao enviar dados para a porta: " + porta + " (", 0) == 0)
                daImpressora.push_back(caixa);
        ASSERT_EQ(daImpressora.size(), c.antes > 0 ? 1u : 0u)
            << ::testing::PrintToString(Caixas(Kind::Message));
        if (c.antes > 0) {
            EXPECT_NE(daImpressora[0].find("monitor-sat --reimprimir T-1"), std::string::npos)
                << daImpressora[0];
        }
        EXPECT_TRUE(Caixas(Kind::Error).empty()) << ::testing::PrintToString(Caixas(Kind::Error));
        const std::string retorno = Retorno("T-1");
        EXPECT_NE(retorno.find("||6000|"), std::string::npos) << retorno;

        if (c.chaveRecusada) Executa("delete from falha_chave");
        EXPECT_TRUE(monitor_->Timer1Timer());
        ASSERT_EQ(Resposta().codigoDeRetorno, 6000);
        const std::string outra = modulos_->fiscal->FiscalSAT1.CFe().infCFe.ID;
        const std::string id = std::to_string(Pedido("T-1"));
        if (c.chaveRecusada) {
            const std::string recuperado = "Recuperado o pedido: " + id + " (chave " + chave + ", ";
            EXPECT_NE(std::find_if(visor_.linhas.begin(), visor_.linhas.end(),
                                   [&](const std::string& linha) {
                                       return linha.rfind(recuperado, 0) == 0 &&
                                              linha.find("; extrato já impresso)") != std::string::npos;
                                   }),
                      visor_.linhas.end())
                << ::testing::PrintToString(visor_.linhas);
        }
        EXPECT_EQ(db::ValueToText(
                      Consulta("select chave_nfe from pedido where id = ?", {std::int64_t{std::stoll(id)}})
                          .rows.at(0)
                          .at(0)),
                  chave);
        EXPECT_EQ(db::ValueToInt(
                      Consulta("select count(*) from nfe_xml where chave = ?", {chave}).rows.at(0).at(0)),
                  1);
        EXPECT_EQ(db::ValueToInt(Consulta("select count(*) from pedido_sat").rows.at(0).at(0)), 0);
        EXPECT_EQ(Retorno("T-1"), retorno);
        EXPECT_NE(Retorno("T-2").find("||6000|"), std::string::npos);
        const std::string impresso = depois();
        EXPECT_EQ(recibosDe(impresso, chave), c.antes > 0 ? 0 : 1) << "T-1's receipt after the drop";
        EXPECT_EQ(recibosDe(impresso, outra), 1) << "T-2's receipt, whole on a new line";
        EXPECT_EQ(impresso.rfind("\x1b@", 0), 0u);

        // The technician's reprint is the one way a receipt prints again.
        EXPECT_TRUE(monitor_->Reimprime("T-1"));
        EXPECT_EQ(recibosDe(depois(), chave), 1);
    }
}

// An error that leaves the cycle (here the device went off after the sale was
// made into a CF-e) is shown, and the following cycles run once the SAT is set up.
TEST_F(CicloTest, AnErrorLeavesTheCycleAndTheNextCycleRuns) {
    ASSERT_NO_FATAL_FAILURE(Inicia());
    visor_.aoEvento = [this](const std::string& evento) {
        if (evento.rfind("linha: Gerado SAT do pedido: ", 0) == 0)
            modulos_->fiscal->FiscalSAT1.DesInicializar();
    };
    Venda("a.txt", "E-1");
    ui_.ClearCalls();

    EXPECT_FALSE(monitor_->Timer1Timer());
    visor_.aoEvento = nullptr;
    EXPECT_EQ(Caixas(Kind::Error), (Eventos{"FiscalSAT não foi inicializado corretamente"}));
    EXPECT_EQ(visor_.informa.back(), "Aguardando...");
    EXPECT_EQ(Retorno("E-1"), "");
    EXPECT_GT(Pedido("E-1"), 0);  // imported, not issued; its file is gone

    // The next tick sets the SAT up again and goes on.
    Venda("b.txt", "E-2");
    EXPECT_TRUE(monitor_->Timer1Timer());
    EXPECT_NE(Retorno("E-2").find("||6000|"), std::string::npos);
}

// With the SAT never initialised a cycle imports nothing: it runs the start-up again, whose
// error is shown once.
TEST_F(CicloTest, WithoutAnInitialisedSatACycleImportsNothing) {
    Executa("update config set sat_modelo = 0 where id_empresa = 1");
    ASSERT_NO_FATAL_FAILURE(Cria());
    EXPECT_FALSE(FormShow());
    ASSERT_EQ(Caixas(Kind::Error).size(), 1u);
    Venda("a.txt", "E-3");

    EXPECT_FALSE(monitor_->Timer1Timer());
    EXPECT_FALSE(monitor_->Timer1Timer());
    EXPECT_EQ(Caixas(Kind::Error).size(), 1u);
    EXPECT_EQ(visor_.status[1], "SAT não Inicializado");
    EXPECT_EQ(Pedido("E-3"), 0);
    EXPECT_TRUE(fs::exists(pasta_ / "txt" / "a.txt"));
}

}  // namespace
