// A sale's way through the program itself (monitor-sat --once, monitor-db-create --atualizar) on a
// demo installation with the SAT emulator.
#include "tests/monitor/headless/RecuperacaoPrograma.h"

namespace programa {
namespace {

class EstadosPrograma : public RecuperacaoPrograma {
  protected:
    // Counts matches of `trecho` in `texto`, searching again from one past each match so that
    // overlapping matches count: "aaa" with "aa" gives 2.
    static std::size_t Ocorrencias(const std::string& texto, const std::string& trecho) {
        std::size_t n = 0;
        for (auto p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
        return n;
    }
    // Runs `sql` through a session of its own, apart from the monitor's runs, so the schema can be
    // changed between runs.
    void Altera(const std::string& sql) {
        SqlSession sessao(database_->Path(), TestDatabase::ServerPassword());
        sessao.Execute(sql);
    }
    // monitor-db-create with `argumentos`, its output and exit code.
    Execucao CriaBanco(const std::vector<std::string>& argumentos) {
        // Each argument goes inside single quotes, and standard output and standard error both go
        // to db.txt in the database folder, which is read back once the command ends.
        std::string comando = std::string(MONITOR_DB_CREATE_EXE);
        for (const std::string& a : argumentos) comando += " '" + a + "'";
        comando += " > '" + (database_->Folder() / "db.txt").string() + "' 2>&1";
        Execucao e;
        const int status = std::system(comando.c_str());
        // `codigo` keeps its default of -1 when the command did not exit normally.
        if (WIFEXITED(status)) e.codigo = WEXITSTATUS(status);
        e.saida = Le(database_->Folder() / "db.txt");
        return e;
    }
};

TEST_F(EstadosPrograma, ADatabaseWithoutTheMonitorsTablesIsNamedAtStartUpAndTheUpgradeLetsTheMonitorRun) {
    // With PEDIDO_SAT dropped, the monitor's start-up check must refuse to run.
    Altera("drop table pedido_sat");
    EntregaVenda("SEMTABELA1");
    const Execucao sem = Roda();
    EXPECT_NE(sem.codigo, 0);
    EXPECT_NE(sem.erros.find("não tem PEDIDO_SAT, IX_PEDIDO_SAT_ETAPA, que o monitor SAT usa"),
              std::string::npos)
        << sem.erros;
    EXPECT_NE(sem.erros.find("Atualize-o com monitor-db-create --atualizar " + database_->Path()),
              std::string::npos)
        << sem.erros;
    // Nothing made behind the shop's back.
    EXPECT_TRUE(Consulta("select 1 from rdb$relations where rdb$relation_name = 'PEDIDO_SAT'").empty());
    // The refused run never imported the sale, so its hand-off file stays in txt for the run after
    // the upgrade.
    EXPECT_TRUE(fs::exists(pasta_ / "txt" / "SEMTABELA1.txt"));
    EXPECT_EQ(Cupons(), 0);

    const Execucao atualizado =
        CriaBanco({"--atualizar", database_->Path(), "--password", TestDatabase::ServerPassword()});
    ASSERT_EQ(atualizado.codigo, 0) << atualizado.saida;
    EXPECT_NE(atualizado.saida.find("upgraded: added PEDIDO_SAT IX_PEDIDO_SAT_ETAPA"), std::string::npos)
        << atualizado.saida;

    // After the upgrade, the same waiting file is imported and issued once.
    const Execucao com = Roda();
    ASSERT_EQ(com.codigo, 0) << com.saida << com.erros;
    EsperaEmitidaUmaVez("SEMTABELA1", ChaveDoPedido("SEMTABELA1"));

    // A second upgrade still exits 0 and reports that the tables are already there.
    const Execucao outraVez =
        CriaBanco({"--atualizar", database_->Path(), "--password", TestDatabase::ServerPassword()});
    EXPECT_EQ(outraVez.codigo, 0) << outraVez.saida;
    EXPECT_NE(outraVez.saida.find("already has every table"), std::string::npos) << outraVez.saida;
}

// Known before the device: a number that cannot name the return file never reaches it.
TEST_F(EstadosPrograma, ASaleNumberThatCannotNameItsReturnFileIsRefusedBeforeTheDeviceAndToldOnce) {
    std::string venda = Le(fs::path(std::getenv("PROJECT_SOURCE_DIR")) / "samples" / "venda-simples.txt");
    // Ten characters is the length of "DEMO000001", so the new number takes its place exactly,
    // while the file itself is still named X1.txt.
    venda.replace(venda.find("DEMO000001"), 10, "../../X1");
    Grava(pasta_ / "txt" / "X1.txt", venda);

    const Execucao recusada = Roda();
    ASSERT_EQ(recusada.codigo, 0) << recusada.saida << recusada.erros;
    // The number appears once on standard output: the refusal names it and nothing else repeats
    // it.
    EXPECT_EQ(Ocorrencias(recusada.saida, "../../X1"), 1u) << recusada.saida;
    EXPECT_NE(recusada.saida.find("Arquivo recusado e movido para txt/recusados: "), std::string::npos)
        << recusada.saida;
    // One box, naming the file and where it went.
    EXPECT_EQ(Ocorrencias(recusada.erros, "\n"), 1u) << recusada.erros;
    EXPECT_NE(recusada.erros.find("O arquivo X1.txt foi recusado: O número do pedido \"../../X1\""),
              std::string::npos)
        << recusada.erros;
    EXPECT_FALSE(fs::exists(pasta_ / "txt" / "X1.txt"));
    EXPECT_TRUE(fs::exists(pasta_ / "txt" / "recusados" / "X1.txt"));
    EXPECT_TRUE(Consulta("select id from pedido where numdav = ?", {std::string("../../X1")}).empty());
    EXPECT_TRUE(Consulta("select idpedido from pedido_sat").empty());
    EXPECT_EQ(Cupons(), 0);
    // These are the places the relative number would point to from the program folder and from its
    // parent.
    for (const fs::path& fora : {pasta_ / "X1.txt", pasta_.parent_path() / "X1.txt"})
        EXPECT_FALSE(fs::exists(fora)) << fora;

    // Once the file is in txt/recusados, the next run finds nothing to report and writes nothing
    // to standard error.
    const Execucao seguinte = Roda();
    ASSERT_EQ(seguinte.codigo, 0) << seguinte.saida << seguinte.erros;
    EXPECT_EQ(seguinte.saida.find("X1"), std::string::npos) << seguinte.saida;
    EXPECT_EQ(seguinte.erros, "");
    EXPECT_EQ(Cupons(), 0);
}

}  // namespace
}  // namespace programa
