// The processing cycle with the recovery: a sale whose send raised before the device saw it (the
// SAT was not initialised) is sent once the SAT is up, by the first cycle that imports no file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include "issuing/importacao/ImportacaoPedido.h"
#include "issuing/recuperacao/EtapaEnvio.h"
#include "monitor/core/ModulosMonitor.h"
#include "platform/core/CodePage.h"
#include "platform/core/WriteFault.h"
#include "tests/monitor/core/MonitorFixture.h"
#include "tests/support/LinhasPedido.h"

namespace {

using Kind = ui::ScriptedUserInterface::Kind;

class CicloRecuperacaoTest : public MonitorTest {
  protected:
    bool NoLog(const std::string& trecho) const {
        for (const std::string& linha : visor_.linhas)
            if (linha.find(trecho) != std::string::npos) return true;
        return false;
    }
    // Coupons the emulator has issued, from its state file.
    int Cupons() const {
        std::ifstream in(pasta_ / "emulador" / "estado.txt", std::ios::binary);
        const std::string estado{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto inicio = estado.find("\nultimoNumeroCFe=");
        return inicio == std::string::npos ? 0 : std::stoi(estado.substr(inicio + 17));
    }
    // Receipts printed, on a printer file that keeps every byte it got: each begins with the reset.
    int Recibos() const {
        const std::string impresso = LeArquivo(impressora_);
        int n = 0;
        for (auto i = impresso.find("\x1b@"); i != std::string::npos; i = impresso.find("\x1b@", i + 2)) ++n;
        return n;
    }
    // The file's identity: each write of a return file (write and rename) makes a new one.
    static ino_t Inode(const std::filesystem::path& arquivo) {
        struct stat dados {};
        return ::stat(arquivo.c_str(), &dados) == 0 ? dados.st_ino : 0;
    }
    std::string Id(const std::string& numDav) {
        const db::RowSet r = Consulta("select id from pedido where numdav = ?", {numDav});
        return r.rows.empty() ? std::string() : db::ValueToText(r.rows[0][0]);
    }
    std::string Chave(const std::string& numDav) {
        return db::ValueToText(
            Consulta("select chave_nfe from pedido where numdav = ?", {numDav}).rows.at(0)[0]);
    }
    std::int64_t Conta(const std::string& sql, const std::vector<db::Value>& valores = {}) {
        return db::ValueToInt(Consulta(sql, valores).rows.at(0).at(0));
    }
};

// The SAT goes off between the start of the cycle and the send (the library let go of the
// device): the send raises, the sale has its session committed.
TEST_F(CicloRecuperacaoTest, ASaleTheSatCouldNotTakeIsSentOnceItIsUpAfterTheNewFiles) {
    ASSERT_NO_FATAL_FAILURE(Inicia());
    visor_.aoEvento = [this](const std::string& evento) {
        if (evento == "linha: Gerado SAT do pedido: " + std::to_string(monitor_->sIDPedido()))
            modulos_->fiscal->FiscalSAT1.DesInicializar();
    };
    Venda("a.txt", "REC-1");
    EXPECT_FALSE(monitor_->Timer1Timer());
    visor_.aoEvento = nullptr;
    EXPECT_EQ(Caixas(Kind::Error).back(), "FiscalSAT não foi inicializado corretamente");
    EXPECT_EQ(Retorno("REC-1"), "");
    const std::string id =
        db::ValueToText(Consulta("select id from pedido where numdav = 'REC-1'").rows.at(0)[0]);

    // Still off, and its start-up fails: the next cycle neither imports nor settles anything.
    Executa("update config set sat_modelo = 0 where id_empresa = 1");
    const std::size_t antes = visor_.linhas.size();
    EXPECT_FALSE(monitor_->Timer1Timer());
    EXPECT_EQ(visor_.linhas.size(), antes);

    Executa("update config set sat_modelo = 1 where id_empresa = 1");
    ASSERT_TRUE(FormShow());
    EXPECT_TRUE(NoLog("Pedido a reenviar: " + id + " (sessão "));
    // A new file goes first; the sale waiting to be sent again takes the next cycle.
    Venda("b.txt", "REC-2");
    EXPECT_TRUE(monitor_->Timer1Timer());
    EXPECT_NE(Retorno("REC-2").find("||6000|"), std::string::npos);
    EXPECT_EQ(Retorno("REC-1"), "");
    EXPECT_TRUE(monitor_->Timer1Timer());
    EXPECT_TRUE(NoLog("Pedido reenviado: " + id));
    EXPECT_TRUE(NoLog("Enviado SAT do pedido: " + id));
    EXPECT_NE(Retorno("REC-1").find("||6000|"), std::string::npos);
    EXPECT_EQ(
        db::ValueToText(Consulta("select chave_nfe from pedido where numdav = 'REC-1'").rows.at(0)[0]).size(),
        44u);

    // Nothing is left: a further cycle only waits.
    const std::size_t linhas = visor_.linhas.size();
    EXPECT_TRUE(monitor_->Timer1Timer());
    EXPECT_EQ(visor_.linhas.size(), linhas);
}

// The header refuses the key the device gave (here a trigger of the shop's database): the
// customer gets the receipt once, the front end its return file once, and the key is recorded by
// the recovery from the device, without a second receipt nor a second return file, as soon as the
// header takes it. Before, the recovery printed a second receipt and wrote the file again.
TEST_F(CicloRecuperacaoTest, AFailedKeyUpdatePrintsOnceAndTheRecoveryRecordsTheKey) {
    ASSERT_NO_FATAL_FAILURE(Inicia());
    Executa("create table falha_chave (x integer)");
    Executa("insert into falha_chave values (1)");
    Executa("create exception sem_chave 'chave recusada pelo teste'");
    Executa(
        "create trigger pedido_sem_chave for pedido before update as begin "
        "if (new.chave_nfe is not null and exists (select 1 from falha_chave)) then exception sem_chave; "
        "end");
    Venda("a.txt", "CHAVE-1");
    EXPECT_TRUE(monitor_->Timer1Timer());
    const std::string id = Id("CHAVE-1");
    EXPECT_EQ(Cupons(), 1);
    EXPECT_EQ(Recibos(), 1);
    ASSERT_EQ(Caixas(Kind::Message).size(), 1u);
    EXPECT_NE(Caixas(Kind::Message)[0].find("chave recusada pelo teste"), std::string::npos);
    EXPECT_TRUE(NoLog("Chave do pedido " + id + " ("));
    EXPECT_NE(Retorno("CHAVE-1").find("||6000|"), std::string::npos) << Retorno("CHAVE-1");
    const ino_t retorno = Inode(pasta_ / "Retorno" / "47351928000184_CHAVE-1.txt");
    EXPECT_EQ(Chave("CHAVE-1"), "");

    // Refused again: nothing is printed nor written, the sale waits.
    EXPECT_TRUE(monitor_->Timer1Timer());
    EXPECT_EQ(Recibos(), 1);
    EXPECT_EQ(Inode(pasta_ / "Retorno" / "47351928000184_CHAVE-1.txt"), retorno);
    EXPECT_TRUE(NoLog("Recuperação do pedido " + id + " adiada: "));

    Executa("delete from falha_chave");
    EXPECT_TRUE(monitor_->Timer1Timer());
    const std::string chave = Chave("CHAVE-1");
    ASSERT_EQ(chave.size(), 44u) << ::testing::PrintToString(visor_.linhas);
    EXPECT_TRUE(NoLog("Recuperado o pedido: " + id + " (chave " + chave));
    EXPECT_EQ(Conta("select count(*) from nfe_xml where chave = ?", {chave}), 1);
    EXPECT_EQ(Inode(pasta_ / "Retorno" / "47351928000184_CHAVE-1.txt"), retorno) << "written again";
    EXPECT_EQ(Recibos(), 1);
    EXPECT_EQ(Cupons(), 1);
    EXPECT_EQ(Conta("select count(*) from pedido_sat where idpedido = ?", {std::int64_t{std::stoll(id)}}), 0);

    // Settled: one more cycle leaves the return file as it was written.
    EXPECT_TRUE(monitor_->Timer1Timer());
    EXPECT_EQ(Inode(pasta_ / "Retorno" / "47351928000184_CHAVE-1.txt"), retorno);
    EXPECT_EQ(Recibos(), 1);
}

// The disk fills up once the device has authorised the sale: the coupon is recorded and printed,
// the return file cannot be written. The next cycle writes it from what was recorded, once, and
// prints nothing again.
TEST_F(CicloRecuperacaoTest, AFullDiskAfterTheAuthorisationLeavesOnlyTheReturnFileForTheNextCycle) {
    ASSERT_NO_FATAL_FAILURE(Inicia());
    std::optional<platform::ScopedWriteFault> discoCheio;
    visor_.aoEvento = [&discoCheio](const std::string& evento) {
        if (evento.rfind("linha: Enviado SAT do pedido: ", 0) == 0)
            discoCheio.emplace(std::errc::no_space_on_device);
    };
    Venda("a.txt", "CHEIO-1");
    EXPECT_FALSE(monitor_->Timer1Timer());
    ASSERT_TRUE(discoCheio.has_value());
    discoCheio.reset();
    visor_.aoEvento = nullptr;
    const std::string semEspaco = std::make_error_code(std::errc::no_space_on_device).message();
    ASSERT_EQ(Caixas(Kind::Error).size(), 1u);
    EXPECT_NE(Caixas(Kind::Error)[0].find(semEspaco), std::string::npos) << Caixas(Kind::Error)[0];
    EXPECT_NE(Caixas(Kind::Error)[0].find("Retorno"), std::string::npos) << Caixas(Kind::Error)[0];
    EXPECT_EQ(visor_.informa.back(), "Aguardando...");
    EXPECT_EQ(Retorno("CHEIO-1"), "");
    const db::RowSet cab = Consulta("select id, chave_nfe from pedido where numdav = 'CHEIO-1'");
    const std::string id = db::ValueToText(cab.rows.at(0)[0]);
    const std::string chave = db::ValueToText(cab.rows.at(0)[1]);
    ASSERT_EQ(chave.size(), 44u);
    EXPECT_EQ(
        db::ValueToText(Consulta("select count(*) from nfe_xml where chave = ?", {chave}).rows.at(0)[0]),
        "1");
    EXPECT_EQ(Cupons(), 1);
    const std::string recibo = LeArquivo(impressora_);
    EXPECT_GT(recibo.size(), 200u);

    EXPECT_TRUE(monitor_->Timer1Timer());
    EXPECT_TRUE(NoLog("Arquivo de retorno gravado do pedido: " + id + " (chave " + chave + ")"));
    EXPECT_NE(Retorno("CHEIO-1").find("||6000|"), std::string::npos) << Retorno("CHEIO-1");
    EXPECT_EQ(LeArquivo(impressora_), recibo);
    EXPECT_EQ(Cupons(), 1);
    EXPECT_EQ(Caixas(Kind::Error).size(), 1u);

    // Settled: the return file is not written a second time.
    std::filesystem::remove(pasta_ / "Retorno" / "47351928000184_CHEIO-1.txt");
    EXPECT_TRUE(monitor_->Timer1Timer());
    EXPECT_EQ(Retorno("CHEIO-1"), "");
    EXPECT_EQ(Cupons(), 1);
}

}  // namespace

namespace {

// Before, only the file's last sale was sent; the others stayed stored and never became coupons.
TEST_F(CicloRecuperacaoTest, AFileOfTwoSalesIssuesEachOfThemOnce) {
    ASSERT_NO_FATAL_FAILURE(Inicia());
    const std::string texto = teste::LinhaN({{4, "DUAS-1"}}) + "\r\n" + teste::LinhaI() + "\r\n" +
                              teste::LinhaP() + "\r\n" + teste::LinhaN({{4, "DUAS-2"}}) + "\r\n" +
                              teste::LinhaI() + "\r\n" + teste::LinhaP() + "\r\n";
    std::ofstream(pasta_ / "txt" / "duas.txt", std::ios::binary)
        << platform::FromUtf8(texto, platform::CodePage::Cp1252);

    EXPECT_TRUE(monitor_->Timer1Timer());
    EXPECT_TRUE(NoLog("Enviado SAT do pedido: " + Id("DUAS-2")));
    EXPECT_NE(Retorno("DUAS-2").find("||6000|"), std::string::npos);
    EXPECT_EQ(Retorno("DUAS-1"), "");
    EXPECT_EQ(Conta("select count(*) from pedido_sat s join pedido p on p.id = s.idpedido "
                    "where p.numdav = 'DUAS-1' and s.etapa = 'N'"),
              1);

    EXPECT_TRUE(monitor_->Timer1Timer());
    EXPECT_TRUE(NoLog("Pedido reenviado: " + Id("DUAS-1")));
    EXPECT_NE(Retorno("DUAS-1").find("||6000|"), std::string::npos);
    EXPECT_EQ(Chave("DUAS-1").size(), 44u);
    EXPECT_EQ(Chave("DUAS-2").size(), 44u);
    EXPECT_NE(Chave("DUAS-1"), Chave("DUAS-2"));
    EXPECT_EQ(Cupons(), 2);
    EXPECT_EQ(Conta("select count(*) from pedido_sat"), 0);

    const std::size_t linhas = visor_.linhas.size();
    EXPECT_TRUE(monitor_->Timer1Timer());
    EXPECT_EQ(visor_.linhas.size(), linhas);
    EXPECT_EQ(Cupons(), 2);
}

// What a stop during the import leaves: the header and its item stored under the mark of an
// import under way, no payment yet, the file still in txt. The next cycle removes the sale and
// imports the file whole, once.
TEST_F(CicloRecuperacaoTest, ASaleStoppedHalfWayThroughItsImportIsRemovedAndItsFileImportedWhole) {
    ASSERT_NO_FATAL_FAILURE(Inicia());
    const std::filesystem::path arquivo = Venda("meio.txt", "MEIO-1");
    const std::filesystem::path copia = pasta_ / "meio.txt";
    std::filesystem::copy_file(arquivo, copia);
    {
        issuing::TImportacaoPedido importacao(*modulos_->zarvell, std::chrono::milliseconds(0));
        ASSERT_TRUE(importacao.CarregaDadosClientDataSet(arquivo));
    }
    const std::string meio = Id("MEIO-1");
    Executa("update pedido_sat set etapa = 'I', mensagem = ? where idpedido = ?",
            {issuing::DonoDaImportacao("001", 1), std::int64_t{std::stoll(meio)}});
    Executa("delete from pedido_formapag where idpedido = ?", {std::int64_t{std::stoll(meio)}});
    std::filesystem::rename(copia, arquivo);

    EXPECT_TRUE(monitor_->Timer1Timer());
    EXPECT_TRUE(NoLog("Importação interrompida desfeita: pedido " + meio + " (número MEIO-1)"));
    EXPECT_TRUE(Caixas(Kind::Warning).empty());
    EXPECT_FALSE(std::filesystem::exists(arquivo));
    const std::string id = Id("MEIO-1");
    EXPECT_NE(id, meio);
    EXPECT_EQ(Conta("select count(*) from pedido where numdav = 'MEIO-1'"), 1);
    EXPECT_EQ(
        Conta("select count(*) from pedido_formapag where idpedido = ?", {std::int64_t{std::stoll(id)}}), 1);
    EXPECT_EQ(Conta("select count(*) from pedido_itens where idpedido = ?", {std::int64_t{std::stoll(meio)}}),
              0);
    EXPECT_NE(Retorno("MEIO-1").find("||6000|"), std::string::npos);
    EXPECT_EQ(Chave("MEIO-1").size(), 44u);
    EXPECT_EQ(Cupons(), 1);

    const std::size_t linhas = visor_.linhas.size();
    EXPECT_TRUE(monitor_->Timer1Timer());
    EXPECT_EQ(visor_.linhas.size(), linhas);
}

// A sale whose stored data cannot become a valid CF-e is not sent: an item CST that is no code
// (stopped as the CF-e is made), or a buyer's CPF whose check digits fail (stopped by the check
// before sending). Its return file carries the program's own code and what to correct, the log
// says so, no box holds the cycle, and it waits for its correction instead of being tried again
// every cycle.
TEST_F(CicloRecuperacaoTest, ASaleThatCannotBecomeACouponIsNotTriedAgain) {
    const struct {
        const char* caso;
        const char* altera;    // run on the stored sale before it is made into a CF-e
        const char* problema;  // in the return file (its ASCII part: Windows-1252, as the front end reads it)
    } casos[] = {
        {"CST",
         "update pedido_itens set cst = '0' where idpedido = (select id from pedido where numdav = "
         "'SEM-CFE')",
         " enviada ao SAT: item 1, produto 1, imposto/ICMS/CST: CST do ICMS \"0\""},
        {"CPF", "update pedido set cnpjcpf = '52998224726' where numdav = 'SEM-CFE'",
         "dest/CPF: CPF do consumidor \"52998224726\" inv"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(Inicia());
        Venda("a.txt", "SEM-CFE");
        visor_.aoEvento = [this, &c](const std::string& evento) {
            if (evento.rfind("linha: Processado o arquivo: ", 0) == 0) Executa(c.altera);
        };
        EXPECT_TRUE(monitor_->Timer1Timer());
        visor_.aoEvento = nullptr;
        EXPECT_TRUE(Caixas(Kind::Message).empty());
        EXPECT_EQ(Conta("select count(*) from pedido_sat where etapa = 'C'"), 1);
        EXPECT_EQ(Conta("select count(*) from pedido_sat"), 1);
        EXPECT_NE(Retorno("SEM-CFE").find("|90010|Venda n"), std::string::npos) << Retorno("SEM-CFE");
        EXPECT_NE(Retorno("SEM-CFE").find(c.problema), std::string::npos) << Retorno("SEM-CFE");
        EXPECT_NE(std::find_if(visor_.linhas.begin(), visor_.linhas.end(),
                               [](const std::string& l) {
                                   return l.rfind("Venda não enviada ao SAT do pedido: ", 0) == 0;
                               }),
                  visor_.linhas.end());

        const std::size_t linhas = visor_.linhas.size();
        EXPECT_TRUE(monitor_->Timer1Timer());
        EXPECT_EQ(visor_.linhas.size(), linhas);
        EXPECT_TRUE(Caixas(Kind::Message).empty());
        EXPECT_EQ(Cupons(), 0);
    }
}

}  // namespace
