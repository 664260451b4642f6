/*
 * Shared fixture for the order-import tests: one test database and connection per suite, and for
 * each test its own folder, a PAF object on terminal "001", linked record modules with their data
 * sets opened, and the import object under test. The helpers write hand-off files in Windows-1252
 * with CRLF endings and run the import on them. They also count the header, item and payment rows
 * stored for a sale number through a separate connection.
 */
#include "tests/issuing/importacao/ImportacaoFixture.h"

#include <fstream>

#include "platform/core/CodePage.h"

// The database and connection live for the whole suite; TearDownTestSuite releases the connection
// before the database it was opened on.
void ImportacaoTest::SetUpTestSuite() {
    database_ = std::make_unique<TestDatabase>(true);
    connection_ = std::make_unique<db::Connection>();
    connection_->Open({database_->Path(), "SYSDBA", TestDatabase::ServerPassword()});
}

void ImportacaoTest::TearDownTestSuite() {
    connection_.reset();
    database_.reset();
}

// Each test gets a folder named after it. produtos_ is built before it is linked into dm_, and the
// company, configuration 1 and id 0 order data sets are opened before the import object is
// constructed on dm_.
void ImportacaoTest::SetUp() {
    ctx_.conexao = connection_.get();
    ctx_.idEmpresa = 1;
    ctx_.relogio = &ImportacaoTest::Agora;
    const auto* teste = ::testing::UnitTest::GetInstance()->current_test_info();
    pasta_ = database_->Folder() / teste->name() / "txt";
    std::filesystem::create_directories(pasta_);
    pafecf_ = std::make_unique<settings::TFuncoesPAF>();
    pafecf_->gCaixa = "001";
    dm_ = std::make_unique<records::TDmZarvell>(ctx_, *pafecf_);
    produtos_ = std::make_unique<records::TDmProdutos>(ctx_, pafecf_.get());
    dm_->LigaProdutos(*produtos_);
    dm_->NUMPED_SEQ = "S";
    dm_->ESTOQUE_NEGATICO = "N";
    dm_->PERMITIRVALORNEGATIVO = "S";
    dm_->ATUALIZAR_PRECO = "N";
    dm_->Dados_Empresa(1);
    dm_->Dados_Config(1);
    dm_->Dados_Pedido(0, 0);
    dm_->Dados_PedidoItens(0);
    dm_->Dados_PedidoFP(0, false);
    importacao_ = std::make_unique<issuing::TImportacaoPedido>(*dm_, std::chrono::milliseconds(0));
    // Earlier dialog calls are cleared, so each test sees only its own.
    boxes_.ClearCalls();
}

// Teardown runs in reverse order of construction: the import object goes before dm_, which it was
// built on, and dm_ goes before produtos_ and pafecf_.
void ImportacaoTest::TearDown() {
    importacao_.reset();
    dm_.reset();
    produtos_.reset();
    pafecf_.reset();
}

// Every line, the last one included, gets CRLF. The text is converted from UTF-8 to Windows-1252
// and written in binary mode, so no line ends are translated.
std::filesystem::path ImportacaoTest::Arquivo(const std::string& nome,
                                              const std::vector<std::string>& linhas) {
    std::string texto;
    for (const std::string& linha : linhas) texto += linha + "\r\n";
    const std::filesystem::path caminho = pasta_ / nome;
    std::ofstream(caminho, std::ios::binary) << platform::FromUtf8(texto, platform::CodePage::Cp1252);
    return caminho;
}

bool ImportacaoTest::Importa(const std::filesystem::path& arquivo) {
    return importacao_->CarregaDadosClientDataSet(arquivo);
}

// Each query opens its own connection rather than using the suite's connection.
db::RowSet ImportacaoTest::Linhas(const std::string& sql, const std::vector<db::Value>& valores) {
    db::Connection leitor;
    leitor.Open({database_->Path(), "SYSDBA", TestDatabase::ServerPassword()});
    return leitor.Select(sql, valores);
}

// count(*) returns a single row, whose only cell is converted with ValueToInt.
std::int64_t ImportacaoTest::Cabecalhos(const std::string& numDav) {
    return db::ValueToInt(Linhas("select count(*) from pedido where numdav = ?", {numDav}).rows.at(0).at(0));
}

std::int64_t ImportacaoTest::Itens(const std::string& numDav) {
    return db::ValueToInt(Linhas("select count(*) from pedido_itens i join pedido p on p.id = i.idpedido"
                                 " where p.numdav = ?",
                                 {numDav})
                              .rows.at(0)
                              .at(0));
}

std::int64_t ImportacaoTest::Pagamentos(const std::string& numDav) {
    return db::ValueToInt(Linhas("select count(*) from pedido_formapag f join pedido p on p.id = f.idpedido"
                                 " where p.numdav = ?",
                                 {numDav})
                              .rows.at(0)
                              .at(0));
}
