/*
 * Per-test setup for the issuing tests: a new database and connection, and a context on it for
 * company 1. Settings carry a cashier, an operator and a money mask, and data modules are built on
 * them. Helpers run SQL, load the company as at start-up, run the issuing steps in order and write
 * the SAT emulator's settings file. TearDown undoes it all, including the environment variable
 * that the emulator setup sets.
 */
#include "tests/issuing/IssuingFixture.h"

#include <cstdlib>
#include <fstream>

#include "issuing/configuracao/ConfiguracaoSAT.h"
#include "issuing/empresa/CarregaDadosEmpresa.h"

void IssuingTest::SetUp() {
    database_ = std::make_unique<TestDatabase>(true);
    connection_ = std::make_unique<db::Connection>();
    connection_->Open({database_->Path(), "SYSDBA", TestDatabase::ServerPassword()});
    // The context only borrows the connection; TearDown clears this pointer before the connection
    // is destroyed.
    ctx_.conexao = connection_.get();
    ctx_.idEmpresa = 1;
    pafecf_ = std::make_unique<settings::TFuncoesPAF>();
    pafecf_->gCaixa = "001";
    pafecf_->gNomeOperador = "MARIA";
    pafecf_->gMascaraDec = "#,##0.00";
    // TDmZarvell takes the settings by reference and TDmProdutos by pointer, and LigaProdutos then
    // joins the two modules, so both must exist first.
    zarvell_ = std::make_unique<records::TDmZarvell>(ctx_, *pafecf_);
    produtos_ = std::make_unique<records::TDmProdutos>(ctx_, pafecf_.get());
    zarvell_->LigaProdutos(*produtos_);
    fiscal_ = std::make_unique<issuing::TDmFiscal>();
}

void IssuingTest::TearDown() {
    // Modules go before the settings and connection they were built on, and the connection before
    // the database. The emulator variable is cleared so no later test sees it.
    fiscal_.reset();
    zarvell_.reset();
    produtos_.reset();
    pafecf_.reset();
    unsetenv("SAT_EMULADOR_INI");
    ctx_.conexao = nullptr;
    connection_.reset();
    database_.reset();
}

void IssuingTest::Executa(const std::string& sql, const std::vector<db::Value>& valores) {
    connection_->Execute(sql, valores);
}

void IssuingTest::AbreEmpresa() {
    zarvell_->Dados_Empresa();
    zarvell_->Dados_Config(ctx_.idEmpresa);
}

std::vector<std::string> IssuingTest::Mensagens() const {
    return boxes_.Texts(ui::ScriptedUserInterface::Kind::Message);
}

void IssuingTest::Configura() {
    AbreEmpresa();
    // The four issuing steps share config_, fiscal_ and the program folder, and run in start-up
    // order after AbreEmpresa.
    issuing::CarregaDadosEmpresa(*zarvell_, *produtos_, config_, *fiscal_);
    issuing::AjustaFiscalSAT(*zarvell_, config_, *fiscal_, pasta_);
    issuing::ConfiguraRedeSAT(config_, *fiscal_);
    issuing::PrepararImpressao(*zarvell_, config_, *fiscal_, pasta_);
}

void IssuingTest::PreparaEmulador(int cRegTrib) {
    const std::filesystem::path ini = pasta_ / "emulador.ini";
    // The signature from technical-data row 1 goes into the emulator's settings; a value that is
    // not a string writes it empty, and a missing row throws from at.
    const db::Value valor =
        connection_->Select("select swh_assinatura from dados_tecnicos where id = 1").rows.at(0).at(0);
    const std::string* assinatura = std::get_if<std::string>(&valor);
    // The file uses CRLF breaks and keeps the emulator's state file inside the test folder.
    std::ofstream arquivo(ini, std::ios::binary);
    arquivo << "[SAT]\r\nArquivoEstado=" << (pasta_ / "emulador" / "estado.txt").string()
            << "\r\n[CONTRIBUINTE]\r\nCNPJ=47351928000184\r\ncRegTrib=" << cRegTrib
            << "\r\nCNPJSoftwareHouse=16574231000149\r\nsignAC="
            << (assinatura != nullptr ? *assinatura : std::string()) << "\r\n";
    arquivo.close();
    // Overwrites any earlier value; TearDown removes it again.
    setenv("SAT_EMULADOR_INI", ini.c_str(), 1);
    // The library path comes from the SAT_EMULADOR_LIB macro and is bound as a parameter.
    Executa("update config set nome_dll_sat = ? where id_empresa = 1", {std::string(SAT_EMULADOR_LIB)});
}
