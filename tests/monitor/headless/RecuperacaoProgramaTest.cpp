// monitor-sat --headless --once in a folder of its own, on a demo database, with the SAT emulator
// told to kill the program once: right after the device authorised the sale (before the answer
// came back), or on entry of EnviarDadosVenda (before the device saw it). Started again, the
// monitor settles the sale: the coupon recorded exactly once with its receipt and return file, or
// the sale sent once with a new session.
#include "tests/monitor/headless/RecuperacaoPrograma.h"

#include <sys/resource.h>

#include "platform/core/CodePage.h"

namespace {

using programa::Execucao;
using programa::Grava;
using programa::Le;
using programa::RecuperacaoPrograma;
namespace fs = std::filesystem;

TEST_F(RecuperacaoPrograma, KilledRightAfterTheDeviceAuthorisedTheCouponIsRecordedOnceAtTheNextStart) {
    EntregaVenda("KILL000001");
    Falha("APOS_GRAVAR");
    const Execucao morta = Roda();
    ASSERT_TRUE(morta.morto) << morta.codigo << "\n" << morta.saida << morta.erros;
    ASSERT_EQ(Cupons(), 1);
    const std::string chave = Estado("ultimaVendaChave");
    ASSERT_EQ(chave.size(), 44u);
    std::vector<TextRow> cab =
        Consulta("select id, chave_nfe, numerosessao from pedido where numdav = 'KILL000001'");
    ASSERT_EQ(cab.size(), 1u);
    const std::string id = Texto(cab[0][0]);
    EXPECT_EQ(Texto(cab[0][1]), "");
    EXPECT_TRUE(cab[0][2].has_value());
    const fs::path retorno = pasta_ / "Retorno" / "47351928000184_KILL000001.txt";
    EXPECT_FALSE(fs::exists(retorno));
    EXPECT_EQ(Le(pasta_ / "extrato.prn"), "");

    const Execucao segunda = Roda();
    ASSERT_EQ(segunda.codigo, 0) << segunda.saida << segunda.erros;
    EXPECT_NE(segunda.saida.find("Recuperado o pedido: " + id + " (chave " + chave), std::string::npos)
        << segunda.saida;
    EXPECT_GT(Le(pasta_ / "extrato.prn").size(), 200u);
    EXPECT_NE(Le(retorno).find("KILL000001|40|47351928000184|"), std::string::npos);
    EXPECT_EQ(EscritasDoRetorno(morta, "KILL000001"), 0);
    EXPECT_EQ(EscritasDoRetorno(segunda, "KILL000001"), 1);
    // A third start finds nothing to settle: no second receipt, no second coupon.
    EsperaEmitidaUmaVez("KILL000001", chave);
}

TEST_F(RecuperacaoPrograma, KilledBeforeTheCallTheSaleIsSentOnceWithANewSessionAtTheNextStart) {
    EntregaVenda("KILL000002");
    Falha("ENTRADA");
    const Execucao morta = Roda();
    ASSERT_TRUE(morta.morto) << morta.codigo << "\n" << morta.saida << morta.erros;
    EXPECT_EQ(Cupons(), 0);
    std::vector<TextRow> cab = Consulta("select id, numerosessao from pedido where numdav = 'KILL000002'");
    ASSERT_EQ(cab.size(), 1u);
    const std::string id = Texto(cab[0][0]);
    const std::string primeira = Texto(cab[0][1]);
    ASSERT_FALSE(primeira.empty());

    const Execucao segunda = Roda();
    ASSERT_NO_FATAL_FAILURE(EsperaReenviadaComNovaSessao(segunda, id, primeira));
    EXPECT_EQ(EscritasDoRetorno(segunda, "KILL000002"), 1);
    cab = Consulta("select numerosessao from pedido where numdav = 'KILL000002'");
    EXPECT_NE(Texto(cab[0][0]), primeira);
    EsperaEmitidaUmaVez("KILL000002", Estado("ultimaVendaChave"));
}

// Faults the monitor lives through without a stop: what the first run shows and leaves, and what
// the next run makes of it.
TEST_F(RecuperacaoPrograma, AnswersWithoutFieldsRefusalsAndAnUnwritableRetornoAreSettledByTheNextRun) {
    struct Caso {
        const char* nome;
        std::string falhas;  // emulator settings for the first run
        bool retornoEhArquivo;
        int saidaPrimeira;            // exit status of the first run
        std::string primeiraMostra;   // in the first run's output
        std::string retornoPrimeiro;  // in the return file after the first run; empty: no file
        std::string segundaMostra;    // in the second run's output; empty: nothing settled
        int cupons;                   // coupons at the device in the end
        std::string retornoFinal;     // in the return file in the end
        int recibosPrimeira;          // receipts printed by the first run
        int escritas[2];              // writes of the return file by each run (first: Retorno a folder)
    };
    const Caso casos[] = {
        // A provisional verdict first, replaced by the final one: the front end can tell them apart.
        {"answer without fields",
         "RespostaLixo=S\nFuncoes=EnviarDadosVenda\n",
         false,
         0,
         "Erro ao enviar SAT do pedido: ",
         "||1|Pendente: a resposta do SAT não trouxe o resultado da sessão ",
         "Pedido reenviado: ",
         1,
         "||6000|",
         0,
         {1, 1}},
        // The device may or may not have made the coupon: pending until it is asked.
        {"unknown error 06099",
         "CodigoRetornoProximo=06099\n",
         false,
         0,
         "Erro ao enviar SAT do pedido: ",
         "||1|Pendente: ",
         "Pedido reenviado: ",
         1,
         "||6000|",
         0,
         {1, 1}},
        {"refusal",
         "CodigoRetornoProximo=06010\n",
         false,
         0,
         "Erro ao enviar SAT do pedido: ",
         "||6010|",
         "",
         0,
         "||6010|",
         0,
         {1, 0}},
        {"Retorno is a file",
         "",
         true,
         3,
         "Enviado SAT do pedido: ",
         "",
         "Arquivo de retorno gravado do pedido: ",
         1,
         "||6000|",
         1,
         {0, 1}},
    };
    int numero = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TearDown();
        SetUp();
        const std::string venda = "FALHA0000" + std::to_string(++numero);
        EntregaVenda(venda);
        Emulador(caso.falhas);
        if (caso.retornoEhArquivo) {
            fs::remove(pasta_ / "Retorno");
            Grava(pasta_ / "Retorno", "x");
        }
        const Execucao primeira = Roda();
        EXPECT_EQ(primeira.codigo, caso.saidaPrimeira) << primeira.saida << primeira.erros;
        EXPECT_NE(primeira.saida.find(caso.primeiraMostra), std::string::npos) << primeira.saida;
        if (!caso.retornoEhArquivo) {
            EXPECT_EQ(EscritasDoRetorno(primeira, venda), caso.escritas[0]);
        }
        const std::string recibo = Le(pasta_ / "extrato.prn");
        if (caso.recibosPrimeira == 0) {
            EXPECT_EQ(recibo, "");
        } else {
            // One receipt, of the coupon recorded: its key is printed once.
            EXPECT_EQ(RecibosDe(recibo, ChaveDoPedido(venda)), caso.recibosPrimeira);
        }
        const fs::path retorno = pasta_ / "Retorno" / ("47351928000184_" + venda + ".txt");
        if (caso.retornoPrimeiro.empty()) {
            EXPECT_FALSE(fs::is_regular_file(retorno));
        } else {
            EXPECT_NE(platform::ToUtf8(Le(retorno), platform::CodePage::Cp1252).find(caso.retornoPrimeiro),
                      std::string::npos)
                << Le(retorno);
        }

        Emulador("");
        if (caso.retornoEhArquivo) {
            // Put back by hand, as the shop would.
            fs::remove(pasta_ / "Retorno");
            fs::create_directory(pasta_ / "Retorno");
        }
        const Execucao segunda = Roda();
        EXPECT_EQ(segunda.codigo, 0) << segunda.saida << segunda.erros;
        EXPECT_EQ(EscritasDoRetorno(segunda, venda), caso.escritas[1]);
        if (caso.segundaMostra.empty()) {
            EXPECT_EQ(segunda.saida.find("Pedido"), std::string::npos) << segunda.saida;
        } else {
            EXPECT_NE(segunda.saida.find(caso.segundaMostra), std::string::npos) << segunda.saida;
        }
        if (caso.retornoEhArquivo) {
            EXPECT_EQ(Le(pasta_ / "extrato.prn"), recibo);  // no second receipt
        }
        EXPECT_EQ(Cupons(), caso.cupons);
        EXPECT_NE(Le(pasta_ / "Retorno" / ("47351928000184_" + venda + ".txt")).find(caso.retornoFinal),
                  std::string::npos);
        const std::vector<TextRow> cab =
            Consulta("select chave_nfe from pedido where numdav = ?", {std::string(venda)});
        ASSERT_EQ(cab.size(), 1u);
        EXPECT_EQ(Texto(cab[0][0]).size(), caso.cupons == 1 ? 44u : 0u);
        if (caso.cupons == 1) {
            EsperaEmitidaUmaVez(venda, Texto(cab[0][0]));
        } else {
            EXPECT_EQ(Le(pasta_ / "extrato.prn"), "");
        }
    }
}

// A sale the first run left behind, as the next runs must find it: waiting (no key, no answer, no
// return file, no coupon) or settled exactly once.
TEST_F(RecuperacaoPrograma, TheSatLibraryAbortingInTheSendLeavesTheSaleWaitingAndTheNextRunSendsItOnce) {
    // The abort is expected: no core file for it.
    rlimit nucleo{};
    getrlimit(RLIMIT_CORE, &nucleo);
    const rlimit semNucleo{0, nucleo.rlim_max};
    setrlimit(RLIMIT_CORE, &semNucleo);
    EntregaVenda("ABORT00001");
    Emulador("Abortar=S\nFuncoes=EnviarDadosVenda\n");
    const Execucao abortada = Roda();
    setrlimit(RLIMIT_CORE, &nucleo);
    ASSERT_TRUE(abortada.abortado) << abortada.codigo << "\n" << abortada.saida << abortada.erros;
    EXPECT_NE(abortada.saida.find("Gerado SAT do pedido: "), std::string::npos) << abortada.saida;
    EXPECT_EQ(abortada.saida.find("Enviado SAT"), std::string::npos) << abortada.saida;
    EXPECT_EQ(Cupons(), 0);
    std::vector<TextRow> cab =
        Consulta("select id, numerosessao, chave_nfe from pedido where numdav = 'ABORT00001'");
    ASSERT_EQ(cab.size(), 1u);
    const std::string id = Texto(cab[0][0]);
    const std::string primeira = Texto(cab[0][1]);
    ASSERT_FALSE(primeira.empty());
    EXPECT_EQ(Texto(cab[0][2]), "");
    EXPECT_EQ(Texto(Consulta("select count(*) from pedido_sat where idpedido = ?",
                             {std::int64_t{std::stoll(id)}})[0][0]),
              "1");
    const fs::path retorno = pasta_ / "Retorno" / "47351928000184_ABORT00001.txt";
    EXPECT_FALSE(fs::exists(retorno));
    EXPECT_EQ(Le(pasta_ / "extrato.prn"), "");

    Emulador("");
    const Execucao segunda = Roda();
    ASSERT_NO_FATAL_FAILURE(EsperaReenviadaComNovaSessao(segunda, id, primeira));
    EXPECT_TRUE(abortada.escritasNoRetorno.empty());
    EXPECT_EQ(EscritasDoRetorno(segunda, "ABORT00001"), 1);
    EXPECT_EQ(Texto(Consulta("select count(*) from pedido_sat where idpedido = ?",
                             {std::int64_t{std::stoll(id)}})[0][0]),
              "0");
    EXPECT_GT(Le(pasta_ / "extrato.prn").size(), 200u);
    EsperaEmitidaUmaVez("ABORT00001", Estado("ultimaVendaChave"));
}

// The folders the SAT component keeps its XML copies in, not writable: a regular file where the
// folder should be. Without `SAT` the copy of the sale to send fails before the device sees it;
// without `SAT/CFeVenda` the copy of the authorised coupon fails after the device issued it. Either
// way the run stops with the sale still waiting (no key, no answer, no receipt, no return file),
// and once the folder is back the next run issues it exactly once.
TEST_F(RecuperacaoPrograma, SatFoldersThatCannotBeWrittenLeaveTheSaleWaitingUntilTheyAreBack) {
    struct Caso {
        fs::path arquivo;        // below the program's folder, a file where a folder should be
        std::string erro;        // on standard error in the first run
        int cuponsPrimeira;      // coupons at the device after the first run
        std::string segunda[2];  // in the second run's output, after "<id>"
    };
    const Caso casos[] = {
        {"SAT", "SAT/Envio/ (", 0, {" (sessão ", "Pedido reenviado: "}},
    };
    int numero = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.arquivo.string());
        TearDown();
        SetUp();
        const std::string venda = "PASTA0000" + std::to_string(++numero);
        EntregaVenda(venda);
        fs::create_directories((pasta_ / caso.arquivo).parent_path());
        Grava(pasta_ / caso.arquivo, "x");
        const Execucao primeira = Roda();
        EXPECT_EQ(primeira.codigo, 3) << primeira.saida << primeira.erros;
        EXPECT_NE(primeira.erros.find("Não foi possível criar a pasta: "), std::string::npos)
            << primeira.erros;
        EXPECT_NE(primeira.erros.find(caso.erro), std::string::npos) << primeira.erros;
        EXPECT_EQ(primeira.saida.find("Enviado SAT"), std::string::npos) << primeira.saida;
        EXPECT_EQ(Cupons(), caso.cuponsPrimeira);
        const fs::path retorno = pasta_ / "Retorno" / ("47351928000184_" + venda + ".txt");
        EXPECT_FALSE(fs::exists(retorno));
        EXPECT_EQ(Le(pasta_ / "extrato.prn"), "");
        std::vector<TextRow> cab = Consulta("select id, chave_nfe from pedido where numdav = ?", {venda});
        ASSERT_EQ(cab.size(), 1u);
        const std::string id = Texto(cab[0][0]);
        EXPECT_EQ(Texto(cab[0][1]), "");
        EXPECT_EQ(Texto(Consulta("select count(*) from nfe_xml")[0][0]), "0");

        fs::remove(pasta_ / caso.arquivo);
        fs::create_directories(pasta_ / "SAT");
        const Execucao segunda = Roda();
        EXPECT_EQ(segunda.codigo, 0) << segunda.saida << segunda.erros;
        const std::string primeiraLinha =
            caso.cuponsPrimeira == 1 ? "Recuperado o pedido: " : "Pedido a reenviar: ";
        EXPECT_NE(segunda.saida.find(primeiraLinha + id + caso.segunda[0]), std::string::npos)
            << segunda.saida;
        EXPECT_NE(segunda.saida.find(caso.segunda[1] + id), std::string::npos) << segunda.saida;
        EXPECT_TRUE(primeira.escritasNoRetorno.empty());
        EXPECT_EQ(EscritasDoRetorno(segunda, venda), 1);
        EXPECT_TRUE(fs::is_directory(pasta_ / "SAT" / "CFeVenda"));
        EXPECT_GT(Le(pasta_ / "extrato.prn").size(), 200u);
        EsperaEmitidaUmaVez(venda, Estado("ultimaVendaChave"));
    }
}

// The copy the shop keeps in SAT/CFeVenda cannot be written (a file named SAT/CFeVenda): the
// coupon the device issued is recorded first (key, answer, receipt, return file), the failure is
// shown afterwards, and the next run saves the copy from the stored answer. Before, decoding the
// answer failed before anything was recorded, and the coupon stayed without key, receipt or
// return file until the folder was back.
TEST_F(RecuperacaoPrograma, ACouponCopyThatCannotBeSavedComesAfterTheCouponIsRecorded) {
    EntregaVenda("COPIA00001");
    fs::create_directories(pasta_ / "SAT");
    Grava(pasta_ / "SAT" / "CFeVenda", "x");
    const Execucao primeira = Roda();
    EXPECT_EQ(primeira.codigo, 3) << primeira.saida << primeira.erros;
    EXPECT_NE(primeira.saida.find("Enviado SAT do pedido: "), std::string::npos) << primeira.saida;
    EXPECT_NE(
        primeira.erros.find("foi emitido e registrado, mas a cópia dele em SAT/CFeVenda não foi guardada"),
        std::string::npos)
        << primeira.erros;
    EXPECT_NE(primeira.erros.find("SAT/CFeVenda/ ("), std::string::npos) << primeira.erros;
    const std::string chave = ChaveDoPedido("COPIA00001");
    ASSERT_EQ(chave.size(), 44u);
    EXPECT_FALSE(VersaoDaResposta(chave).empty());
    const std::string recibo = Recibos();
    EXPECT_GT(recibo.size(), 200u);
    EXPECT_NE(Le(ArquivoDeRetorno("COPIA00001")).find("||6000|"), std::string::npos);
    EXPECT_EQ(EscritasDoRetorno(primeira, "COPIA00001"), 1);
    EXPECT_EQ(Cupons(), 1);

    fs::remove(pasta_ / "SAT" / "CFeVenda");
    const Execucao segunda = Roda();
    EXPECT_EQ(segunda.codigo, 0) << segunda.saida << segunda.erros;
    EXPECT_NE(segunda.saida.find("Cópia do cupom guardada: pedido "), std::string::npos) << segunda.saida;
    bool copiaGuardada = false;
    for (const auto& entrada : fs::recursive_directory_iterator(pasta_ / "SAT" / "CFeVenda"))
        copiaGuardada = copiaGuardada || entrada.path().filename() == "AD" + chave + ".xml";
    EXPECT_TRUE(copiaGuardada);
    EXPECT_TRUE(segunda.escritasNoRetorno.empty()) << ::testing::PrintToString(segunda.escritasNoRetorno);
    EXPECT_EQ(Recibos(), recibo);
    EsperaEmitidaUmaVez("COPIA00001", chave);
}

// The header refuses the key the device gave (here a trigger; in a shop a lock or a rule of its
// own): the cycle prints the receipt and writes the return file once, the runs while the header
// still refuses leave the sale waiting, and the first run after records the key and the answer
// from the device, printing and writing nothing.
TEST_F(RecuperacaoPrograma, AKeyTheHeaderRefusesIsRecordedByTheRecoveryWithoutASecondReceiptOrReturnFile) {
    {
        SqlSession sessao(database_->Path(), TestDatabase::ServerPassword());
        sessao.Execute("create table falha_chave (x integer)");
        sessao.Execute("insert into falha_chave values (1)");
        sessao.Execute("create exception sem_chave 'chave recusada pelo teste'");
        sessao.Execute(
            "create trigger pedido_sem_chave for pedido before update as begin "
            "if (new.chave_nfe is not null and exists (select 1 from falha_chave)) then exception sem_chave; "
            "end");
    }
    EntregaVenda("CHAVE00001");
    const Execucao primeira = Roda();
    EXPECT_EQ(primeira.codigo, 0) << "the cycle ran to its end";
    EXPECT_NE(primeira.erros.find("chave recusada pelo teste"), std::string::npos) << primeira.erros;
    const std::string chave = Estado("ultimaVendaChave");
    ASSERT_EQ(chave.size(), 44u);
    const std::string id = Texto(Consulta("select id from pedido where numdav = 'CHAVE00001'").at(0).at(0));
    EXPECT_NE(primeira.saida.find("Chave do pedido " + id + " (" + chave + ") não registrada no banco"),
              std::string::npos)
        << primeira.saida;
    EXPECT_EQ(ChaveDoPedido("CHAVE00001"), "");
    EXPECT_EQ(EscritasDoRetorno(primeira, "CHAVE00001"), 1);
    EXPECT_NE(Le(ArquivoDeRetorno("CHAVE00001")).find("||6000|"), std::string::npos);
    EXPECT_EQ(RecibosDe(Recibos(), chave), 1);

    const Execucao recusada = Roda();
    EXPECT_NE(recusada.saida.find("Recuperação do pedido " + id + " adiada: "), std::string::npos)
        << recusada.saida;
    EXPECT_TRUE(recusada.escritasNoRetorno.empty());
    EXPECT_EQ(ChaveDoPedido("CHAVE00001"), "");

    SqlSession(database_->Path(), TestDatabase::ServerPassword()).Execute("delete from falha_chave");
    const Execucao recuperada = Roda();
    EXPECT_EQ(recuperada.codigo, 0) << recuperada.saida << recuperada.erros;
    EXPECT_NE(recuperada.saida.find("Recuperado o pedido: " + id + " (chave " + chave + ", "),
              std::string::npos)
        << recuperada.saida;
    EXPECT_NE(recuperada.saida.find("; extrato já impresso)"), std::string::npos) << recuperada.saida;
    EXPECT_TRUE(recuperada.escritasNoRetorno.empty())
        << ::testing::PrintToString(recuperada.escritasNoRetorno);
    EXPECT_EQ(Cupons(), 1);
    EsperaEmitidaUmaVez("CHAVE00001", chave);
}

}  // namespace
