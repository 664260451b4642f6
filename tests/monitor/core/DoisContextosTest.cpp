// Two terminals of two shops in one process: each monitor core works in its own context (its own
// database, company, boxes and clock), and neither reaches into the other's.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/recordset/Connection.h"
#include "data/recordset/Contexto.h"
#include "data/ui/ScriptedUserInterface.h"
#include "monitor/core/ModulosMonitor.h"
#include "monitor/core/MonitorSAT.h"
#include "platform/core/CodePage.h"
#include "tests/monitor/core/MonitorFixture.h"
#include "tests/support/LinhasPedido.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDatabase.h"

namespace {

namespace fs = std::filesystem;
using Kind = ui::ScriptedUserInterface::Kind;

void Grava(const fs::path& arquivo, const std::string& texto) {
    std::ofstream(arquivo, std::ios::binary) << texto;
}

// One shop's terminal as the program's entry point makes it: the demo database, a program folder
// with config.ini and ArqVerifica.ini, the boxes, the context, the modules and the core.
struct Terminal {
    Terminal(const std::string& caixa, rtl::TDateTime agora) {
        pasta = database.Folder() / "programa";
        fs::create_directories(pasta / "txt");
        Grava(pasta / "config.ini", "[DADOS]\r\nPATH=" + database.Path() + "\r\nUSUARIO=SYSDBA\r\nSENHA=" +
                                        TestDatabase::ServerPassword() + "\r\n");
        Grava(pasta / "ArqVerifica.ini", "[PAFECF]\r\nCAIXA=" + caixa + "\r\n[GERAL]\r\nDECIMAIS=2\r\n");
        Executa("update config set nome_dll_sat = ? where id_empresa = 1", {std::string(SAT_EMULADOR_LIB)});
        contexto.relogio = [agora] { return agora; };
    }

    // Through a connection of the test's own, committed.
    db::RowSet Consulta(const std::string& sql) const {
        db::Connection conexao;
        conexao.Open({database.Path(), "SYSDBA", TestDatabase::ServerPassword()});
        return conexao.Select(sql);
    }
    void Executa(const std::string& sql, const std::vector<db::Value>& valores) const {
        db::Connection conexao;
        conexao.Open({database.Path(), "SYSDBA", TestDatabase::ServerPassword()});
        conexao.Execute(sql, valores);
    }

    void Inicia() {
        modulos = monitor::CriaModulos(contexto, pasta);
        ASSERT_NE(modulos, nullptr) << ::testing::PrintToString(caixas.Texts(Kind::Warning));
        monitor = std::make_unique<monitor::MonitorSAT>(*modulos, pasta, visor,
                                                        monitor::OpcoesMonitor{std::chrono::milliseconds(0)});
        ASSERT_TRUE(monitor->FormShow()) << ::testing::PrintToString(caixas.Texts(Kind::Error));
        // The printer port column is too short for a test folder's path.
        modulos->fiscal->FiscalPosPrinter1.SetPorta((pasta / "impressora.prn").string());
    }

    void Venda(const std::string& numDav, const std::string& caixa) {
        const std::string texto = teste::LinhaN({{3, caixa}, {4, numDav}}) + "\r\n" + teste::LinhaI() +
                                  "\r\n" + teste::LinhaP() + "\r\n";
        Grava(pasta / "txt" / (numDav + ".txt"), platform::FromUtf8(texto, platform::CodePage::Cp1252));
    }

    std::string Retorno(const std::string& numDav) const {
        return LeArquivo(pasta / "Retorno" / ("47351928000184_" + numDav + ".txt"));
    }

    // The access keys of the coupons this shop's database holds, with the sale numbers they were
    // issued for.
    std::vector<std::string> Cupons() const {
        std::vector<std::string> cupons;
        const db::RowSet linhas = Consulta(
            "select numdav, chave_nfe from pedido where chave_nfe is not null and chave_nfe <> '' order by "
            "numdav");
        for (const auto& linha : linhas.rows)
            cupons.push_back(db::ValueToText(linha.at(0)) + " " + db::ValueToText(linha.at(1)));
        return cupons;
    }

    TestDatabase database{true};
    fs::path pasta;
    std::vector<std::string> eventos;
    VisorGravado visor{eventos};
    ui::ScriptedUserInterface caixas;
    db::Contexto contexto{caixas};
    std::unique_ptr<monitor::ModulosMonitor> modulos;
    std::unique_ptr<monitor::MonitorSAT> monitor;
};

TEST(DoisContextos, TwoShopsInOneProcessIssueASaleEachInTheirOwnDatabase) {
    // One emulated device serves both, as a shared SAT would.
    TempFolder kit{"dois-contextos-sat"};
    Terminal loja1("001", rtl::EncodeDateTime(2026, 12, 14, 10, 0, 0, 0));
    Terminal loja2("002", rtl::EncodeDateTime(2026, 12, 15, 11, 0, 0, 0));
    const db::Value assinatura =
        loja1.Consulta("select swh_assinatura from dados_tecnicos where id = 1").rows.at(0).at(0);
    Grava(kit / "emulador.ini", "[SAT]\r\nArquivoEstado=" + (kit / "estado.txt").string() +
                                    "\r\n[CONTRIBUINTE]\r\nCNPJ=47351928000184\r\ncRegTrib=3\r\n"
                                    "CNPJSoftwareHouse=16574231000149\r\nsignAC=" +
                                    db::ValueToText(assinatura) + "\r\n");
    setenv("SAT_EMULADOR_INI", (kit / "emulador.ini").c_str(), 1);

    ASSERT_NO_FATAL_FAILURE(loja1.Inicia());
    ASSERT_NO_FATAL_FAILURE(loja2.Inicia());
    EXPECT_NE(loja1.contexto.conexao, loja2.contexto.conexao);
    EXPECT_EQ(loja1.contexto.conexao->Params().database, loja1.database.Path());
    EXPECT_EQ(loja2.contexto.conexao->Params().database, loja2.database.Path());
    EXPECT_EQ(loja1.contexto.idEmpresa, 1);
    EXPECT_EQ(loja2.contexto.idEmpresa, 1);

    loja1.Venda("UM-1", "001");
    loja2.Venda("DOIS-1", "002");
    EXPECT_TRUE(loja1.monitor->Timer1Timer()) << ::testing::PrintToString(loja1.caixas.Texts(Kind::Error));
    EXPECT_TRUE(loja2.monitor->Timer1Timer()) << ::testing::PrintToString(loja2.caixas.Texts(Kind::Error));
    unsetenv("SAT_EMULADOR_INI");

    EXPECT_NE(loja1.Retorno("UM-1").find("||6000|"), std::string::npos) << loja1.Retorno("UM-1");
    EXPECT_NE(loja2.Retorno("DOIS-1").find("||6000|"), std::string::npos) << loja2.Retorno("DOIS-1");
    // Each database holds its own coupon only.
    const std::vector<std::string> cupons1 = loja1.Cupons(), cupons2 = loja2.Cupons();
    ASSERT_EQ(cupons1.size(), 1u) << ::testing::PrintToString(cupons1);
    ASSERT_EQ(cupons2.size(), 1u) << ::testing::PrintToString(cupons2);
    EXPECT_EQ(cupons1[0].rfind("UM-1 ", 0), 0u) << cupons1[0];
    EXPECT_EQ(cupons2[0].rfind("DOIS-1 ", 0), 0u) << cupons2[0];
    EXPECT_NE(cupons1[0].substr(5), cupons2[0].substr(7));  // two coupons of the one device
    // Each sale was dated by its own context's clock.
    const db::RowSet entrega1 = loja1.Consulta("select data_entrega from pedido where numdav = 'UM-1'");
    const db::RowSet entrega2 = loja2.Consulta("select data_entrega from pedido where numdav = 'DOIS-1'");
    EXPECT_DOUBLE_EQ(db::ValueToDouble(entrega1.rows.at(0).at(0)), rtl::EncodeDate(2026, 12, 14));
    EXPECT_DOUBLE_EQ(db::ValueToDouble(entrega2.rows.at(0).at(0)), rtl::EncodeDate(2026, 12, 15));
    // Every box went to the context of the terminal it concerned: none at all here.
    EXPECT_TRUE(loja1.caixas.Texts(Kind::Error).empty());
    EXPECT_TRUE(loja2.caixas.Texts(Kind::Error).empty());
}

}  // namespace
