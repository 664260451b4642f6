/*
 * Each issuing test gets a fresh scratch database, a connection published through db::gConexao
 * with company 1, a scripted user interface recording message boxes, and new PAF, record and
 * fiscal modules. TearDown releases the modules before clearing the globals and closing the
 * connection, then deletes the temporary folder.
 */
#include "tests/issuing/comum/IssuingFixture.h"

#include "data/recordset/LibraryState.h"
#include "tests/support/ScratchDatabase.h"

void IssuingTest::SetUp() {
    database_ = std::make_unique<TestDatabase>(true);
    connection_ = std::make_unique<db::Connection>();
    connection_->Open({database_->Path(), "SYSDBA", "masterkey"});
    // The globals are set before the modules are built, so anything reading db::gConexao or
    // db::gIDEmpresa finds the test connection.
    db::gConexao = connection_.get();
    db::gIDEmpresa = 1;
    installed_ = std::make_unique<ui::ScopedUserInterface>(boxes_);
    pafecf_ = std::make_unique<settings::TFuncoesPAF>();
    pafecf_->gCaixa = "001";
    pafecf_->gNomeOperador = "MARIA";
    pafecf_->gMascaraDec = "#,##0.00";
    // TDmZarvell is given the PAF settings filled in just above, with terminal "001".
    zarvell_ = std::make_unique<records::TDmZarvell>(*pafecf_);
    fiscal_ = std::make_unique<issuing::TDmFiscal>();
    pasta_ = MakeTempFolder("issuing-exe");
}

void IssuingTest::TearDown() {
    // Modules go first, then the user interface, and the globals are cleared before the connection
    // closes, so nothing points at a closed connection.
    fiscal_.reset();
    zarvell_.reset();
    pafecf_.reset();
    installed_.reset();
    db::gIDEmpresa = 0;
    db::gConexao = nullptr;
    connection_.reset();
    database_.reset();
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing during tear-down.
    std::filesystem::remove_all(pasta_, ec);
}

void IssuingTest::Executa(const std::string& sql, const std::vector<db::Value>& valores) {
    connection_->Execute(sql, valores);
}

void IssuingTest::AbreEmpresa() {
    zarvell_->Dados_Empresa();
    zarvell_->Dados_Config(db::gIDEmpresa);
}

std::vector<std::string> IssuingTest::Mensagens() const {
    return boxes_.Texts(ui::ScriptedUserInterface::Kind::Message);
}
