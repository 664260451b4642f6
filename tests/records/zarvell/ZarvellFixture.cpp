/*
 * Builds each suite's database environment and the per-test objects that the sale-rule tests run
 * on. The suite step creates a TestDatabase and one SYSDBA connection, held in static members, so
 * every test of the suite shares the same rows. Each test gets a context on that connection, with
 * company 1, the fixed clock and the recorded boxes. It also gets a TFuncoesPAF for register "001"
 * and a TDmZarvell built on both. Executa and Consulta go through the static connection, so they
 * need SetUpTestSuite to have run.
 */
#include "tests/records/zarvell/ZarvellFixture.h"

#include "tests/support/TestDatabase.h"

std::unique_ptr<TestDatabase> ZarvellTest::database_;
std::unique_ptr<db::Connection> ZarvellTest::connection_;

void ZarvellTest::SetUpTestSuite() {
    database_ = std::make_unique<TestDatabase>();
    connection_ = std::make_unique<db::Connection>();
    connection_->Open({database_->Path(), "SYSDBA", TestDatabase::ServerPassword()});
}

// The connection is released before the database it was opened on.
void ZarvellTest::TearDownTestSuite() {
    connection_.reset();
    database_.reset();
}

void ZarvellTest::SetUp() {
    ctx_.conexao = connection_.get();
    ctx_.idEmpresa = 1;
    // The sale rules read Agora through the context, so dates and closings never depend on the
    // wall clock.
    ctx_.relogio = &ZarvellTest::Agora;
    pafecf_ = std::make_unique<settings::TFuncoesPAF>();
    pafecf_->gCaixa = "001";
    // dm_ holds a reference to *pafecf_, so pafecf_ must outlive it.
    dm_ = std::make_unique<records::TDmZarvell>(ctx_, *pafecf_);
}

void ZarvellTest::TearDown() {
    // The reset order follows from that reference: dm_ goes first.
    dm_.reset();
    pafecf_.reset();
}

void ZarvellTest::Executa(const std::string& sql, const std::vector<db::Value>& valores) {
    connection_->Execute(sql, valores);
}

// An empty result gives an empty Value. Otherwise only the first column of the first row is
// returned, and any further rows are ignored.
db::Value ZarvellTest::Consulta(const std::string& sql, const std::vector<db::Value>& valores) {
    db::RowSet rows = connection_->Select(sql, valores);
    if (rows.rows.empty()) return {};
    return rows.rows.front().front();
}

// Fixed ids (company 1, classifications 10 to 50) are what the tests refer to. The classification
// tipo values are 0, 2, 3, 4 and 0, and only 50 has a return flag.
void ZarvellTest::CriaEmpresaPadrao() {
    Executa(
        "insert into empresa (id, razao_social, crt, cod_assin, perfil_pafecf) values (1, 'LOJA UM', 0, 0, "
        "'N')");
    Executa(
        "insert into config (id_empresa, cadastrar_cheques, cliente_padrao, vendedor_padrao, "
        "classifica_padrao,"
        " formapag_padrao, tipodoc_padrao, comissao_integral_seg, comissao_integral_ter, "
        "comissao_integral_qua,"
        " comissao_integral_qui, comissao_integral_sex, comissao_integral_sab, comissao_integral_dom,"
        " controlar_estcomp, ped_editar_cli, nfe_versaodf, blq_atv)"
        " values (1, 'N', 1, 2, 10, 3, 4, 'F', 'F', 'F', 'F', 'F', 'F', 'F', 'N', 'S', 0, 0)");
    const char* insereClasse =
        "insert into classificacao (id, descricao, tipo, tipo_movimento, modelo, devolucao, "
        "apropriar_icms_ap, natop)"
        " values (?, ?, ?, 1, ?, ?, 'N', ?)";
    using V = std::vector<db::Value>;
    Executa(insereClasse, V{std::int64_t{10}, std::string("VENDA"), std::int64_t{0}, std::string("59"),
                            db::Value{}, std::string("VENDA A CONSUMIDOR")});
    Executa(insereClasse, V{std::int64_t{20}, std::string("PRE-VENDA"), std::int64_t{2}, std::string("59"),
                            db::Value{}, std::string("PRE VENDA")});
    Executa(insereClasse, V{std::int64_t{30}, std::string("DAV"), std::int64_t{3}, std::string("59"),
                            db::Value{}, std::string("DAV")});
    Executa(insereClasse, V{std::int64_t{40}, std::string("DAV OS"), std::int64_t{4}, std::string("59"),
                            db::Value{}, std::string("DAV OS")});
    Executa(insereClasse, V{std::int64_t{50}, std::string("DEVOLUCAO"), std::int64_t{0}, std::string("55"),
                            std::string("S"), std::string("DEVOLUCAO DE VENDA")});
}

// Only boxes of the Warning kind recorded since the last ClearCalls are returned.
std::vector<std::string> ZarvellTest::Avisos() const {
    return boxes_.Texts(ui::ScriptedUserInterface::Kind::Warning);
}
