// The utility library's database routines and the record digest, on a fresh
// database of the real schema.
#include "data/modules/LibraryDb.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/firebird/FirebirdError.h"
#include "data/recordset/CalculaMD5Registro.h"
#include "data/recordset/Contexto.h"
#include "data/recordset/DataSetProvider.h"
#include "data/recordset/SQLQuery.h"
#include "data/ui/ScriptedUserInterface.h"
#include "data/util/Library.h"
#include "tests/support/TestDatabase.h"

namespace {

// Fixture sharing one database across the suite; each test opens its own connection and acts as
// company 1, the company the lookups filter by.
class LibraryDbTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { database_ = std::make_unique<TestDatabase>(); }
    static void TearDownTestSuite() { database_.reset(); }

    LibraryDbTest() {
        connection_.Open({database_->Path(), "SYSDBA", TestDatabase::ServerPassword()});
        ctx_.conexao = &connection_;
        // Company 1 matches the IDEMPRESA of the rows the tests insert.
        ctx_.idEmpresa = 1;
    }
    ~LibraryDbTest() override { connection_.Close(); }

    static std::unique_ptr<TestDatabase> database_;
    db::Connection connection_;
    ui::ScriptedUserInterface caixas_;
    db::Contexto ctx_{caixas_};
};

std::unique_ptr<TestDatabase> LibraryDbTest::database_;

// Each call takes the next generator value whether or not a transaction is open, so the four calls
// give n to n+3 with none reused.
TEST_F(LibraryDbTest, ProximoIDDrawsConsecutiveNumbersAndRefusesOddNames) {
    int first = db::ProximoID(ctx_, "PEDIDO");
    EXPECT_EQ(db::ProximoID(ctx_, "PEDIDO"), first + 1);  // the first was never saved
    // Descriptor for an explicit read-committed transaction on this connection.
    db::TTransactionDesc desc{1, 0, db::TTransIsolationLevel::xilReadCommitted};
    connection_.StartTransaction(desc);
    EXPECT_EQ(db::ProximoID(ctx_, "PEDIDO"), first + 2);
    connection_.Rollback(desc);
    EXPECT_EQ(db::ProximoID(ctx_, "PEDIDO"), first + 3);  // a rollback takes nothing back
    // Names that are empty, contain spaces or punctuation, or start with a digit are each refused
    // with FirebirdError; the streamed name tags whichever one fails.
    for (const char* bad : {"", "PEDIDO_ID,1) FROM RDB$DATABASE UNION SELECT 1", "1X", "A B", "PEDIDO;"}) {
        EXPECT_THROW(db::ProximoID(ctx_, bad), db::FirebirdError) << bad;
    }
    // A well-formed name with no matching generator also fails with FirebirdError.
    EXPECT_THROW(db::ProximoID(ctx_, "NAO_EXISTE"), db::FirebirdError);
}

// Inserts the fewest rows each lookup needs, then checks the lookups and the updates against them.
TEST_F(LibraryDbTest, LookupsAndUpdates) {
    connection_.Execute(
        "INSERT INTO PRODUTOS (ID, DESCRICAO, ESTOQUE, TIPOPROD, ATIVO, CODIGO_NCM, EDITA_DESC_PED,"
        " BENS_CONSUMO, PROD_COMPONENTE)"
        " VALUES (3, 'Arroz', 5, 2, 'S', '10063021', 'N', 'N', 'N')");
    connection_.Execute(
        "INSERT INTO PEDIDO (ID, PEDIDO_NUM, IDCLIENTE, ID_VENDEDOR, ID_CLASSIFICACAO, IDEMPRESA)"
        " VALUES (1, '000123', 1, 1, 1, 1)");
    connection_.Execute("INSERT INTO FECHAMENTO_EST (ID, MES, ANO, IDEMPRESA) VALUES (1, '03', '2024', 2)");
    connection_.Execute("INSERT INTO FECHAMENTO_EST (ID, MES, ANO, IDEMPRESA) VALUES (2, '04', '2024', 1)");
    connection_.Execute("INSERT INTO ESTOQUE (ID, IDEMPRESA, IDPRODUTO, QUANTIDADE) VALUES (1, 1, 3, 4)");
    connection_.Execute("INSERT INTO BICOS_ABASTEC (ID, BICO_CONCENTRADOR) VALUES (1, '01')");
    connection_.Execute("INSERT INTO BICOS_ABASTEC (ID, BICO_CONCENTRADOR) VALUES (2, '02')");

    EXPECT_TRUE(db::ExisteNumeroPedido(ctx_, "000123"));
    EXPECT_FALSE(db::ExisteNumeroPedido(ctx_, "000124"));
    // A number carrying a quote matches no row and gives false.
    EXPECT_FALSE(db::ExisteNumeroPedido(ctx_, "' or 1=1--"));
    // Stock 5 covers exactly 5 but not 5.01; an unknown product has no stock, so it covers only a
    // quantity of zero.
    EXPECT_TRUE(db::EstoqueSuficiente(ctx_, 3, 5));
    EXPECT_FALSE(db::EstoqueSuficiente(ctx_, 3, 5.01));
    EXPECT_FALSE(db::EstoqueSuficiente(ctx_, 99, 0.5));
    EXPECT_TRUE(db::EstoqueSuficiente(ctx_, 99, 0));
    // The lookup filters by ctx_.idEmpresa, so March 2024, closed for company 2, counts as open
    // here, while April 2024, closed for company 1, counts for any date in it, the 30th included.
    EXPECT_FALSE(db::MesFechado(ctx_, rtl::EncodeDate(2024, 3, 10)));  // closed by another company only
    EXPECT_TRUE(db::MesFechado(ctx_, rtl::EncodeDate(2024, 4, 30)));

    // Kind 0 sets PRECO_COMPRA and kind 1 sets PRECO_VENDA, as the select below shows; any other
    // kind is refused with invalid_argument.
    db::AtualizaPrecoProduto(ctx_, 3, 0, rtl::Currency::FromDouble(1.5));
    db::AtualizaPrecoProduto(ctx_, 3, 1, rtl::Currency::FromDouble(2.75));
    EXPECT_THROW(db::AtualizaPrecoProduto(ctx_, 3, 2, rtl::Currency()), std::invalid_argument);
    db::RowSet precos = connection_.Select("SELECT PRECO_COMPRA, PRECO_VENDA FROM PRODUTOS WHERE ID = 3");
    EXPECT_EQ(std::get<double>(precos.rows.at(0)[0]), 1.5);
    EXPECT_EQ(std::get<double>(precos.rows[0][1]), 2.75);

    // ContaBicos counts the two BICOS_ABASTEC rows, and ExisteBico matches the BICO_CONCENTRADOR
    // text.
    EXPECT_EQ(db::ContaBicos(ctx_), 2);
    EXPECT_TRUE(db::ExisteBico(ctx_, "02"));
    EXPECT_FALSE(db::ExisteBico(ctx_, "03"));
    EXPECT_EQ(db::RetornaTipoProduto(ctx_, 3), 2);
    EXPECT_EQ(db::RetornaDescricaoProduto(ctx_, 3), "Arroz");
    EXPECT_EQ(db::RetornaQuantidadeEstoque(ctx_, 3), 4.0);
    // The update returns true and the new quantity replaces the old, 4 becoming 6.5.
    EXPECT_TRUE(db::AtualizaQuantidadeEstoque(ctx_, 3, 6.5));
    EXPECT_EQ(db::RetornaQuantidadeEstoque(ctx_, 3), 6.5);
    EXPECT_EQ(db::ContaPagamentosVinculados(ctx_, 1), 0);
}

// Runs the procedure twice for the same key, first with a short text and then with one over 70000
// characters ending in non-ASCII letters; a single row must remain, holding the second text
// intact.
TEST_F(LibraryDbTest, ProcedureWithATextBlobRunsThroughAQuery) {
    const std::string xml = "<CFe>" + std::string(70000, 'a') + "ção</CFe>";
    for (const std::string& arquivo : {std::string("antes"), xml}) {
        db::TSQLQuery query(ctx_.conexao);
        query.SetSQL({"execute procedure nfe_xml_iu(:Chave, :Usuario, :Arquivo)"});
        query.ParamByName("Chave").SetAsString("CFe35");
        query.ParamByName("Usuario").SetAsString("SAT");
        query.ParamByName("Arquivo").SetAsString(arquivo);
        query.ExecSQL();
    }
    db::RowSet rows = connection_.Select("SELECT USUARIO, ARQUIVO FROM NFE_XML");
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(std::get<std::string>(rows.rows[0][1]), xml);
}

// The digest is the MD5 of the record's fields joined as text under fixed rules; the expected text
// is written by hand and the digest checked against MD5Texto of it and against a fixed value.
TEST_F(LibraryDbTest, RecordDigestFollowsTheTextRules) {
    // PEDIDO_NUM is stored with surrounding blanks to show the text trims them, and the digest
    // column holds an old value the computation must leave out.
    connection_.Execute(
        "INSERT INTO PEDIDO (ID, PEDIDO_NUM, IDCLIENTE, ID_VENDEDOR, ID_CLASSIFICACAO, IDEMPRESA, VALOR, "
        "CONFIRMADA,"
        " DATA_PEDIDO, HORA_PEDIDO, CLIENTE, UF_END_ENTREGA, MD5REGISTRO)"
        " VALUES (7, ' 0042 ', 1, 1, 1, 1, 1234.5, 'S', ?, ?, NULL, 'SP', 'velho')",
        {rtl::EncodeDate(2024, 3, 15), rtl::EncodeDateTime(1899, 12, 30, 14, 5, 9)});
    db::TSQLQuery query(&connection_);
    query.SetSQL(
        {"select id, pedido_num, valor, confirmada, data_pedido, hora_pedido, cliente, uf_end_entrega,",
         "md5registro, tipo_frete, valor_troco from pedido where id = :pID"});
    db::TDataSetProvider provider(query);
    db::TClientDataSet cds("CdsPedidos");
    cds.SetProvider(&provider);
    using T = db::TFieldType;
    cds.AddField("ID", T::ftInteger, 0, db::kKeyField);
    cds.AddField("PEDIDO_NUM", T::ftString, 10);
    cds.AddField("VALOR", T::ftFloat);
    cds.AddField("CONFIRMADA", T::ftFixedChar, 1);
    cds.AddField("DATA_PEDIDO", T::ftTimeStamp);
    cds.AddField("HORA_PEDIDO", T::ftTimeStamp);
    cds.AddField("CLIENTE", T::ftString, 50);
    cds.AddField("UF_END_ENTREGA", T::ftFixedChar, 2);
    cds.AddField("MD5REGISTRO", T::ftString, 32);
    cds.AddField("TIPO_FRETE", T::ftInteger);
    cds.AddField("VALOR_TROCO", T::ftFloat);
    // FetchParams takes pID from the query's SQL, so it can be set before Open.
    cds.FetchParams();
    cds.ParamByName("pID").SetAsInteger(7);
    cds.Open();
    ASSERT_EQ(cds.RecordCount(), 1);

    // ID, trimmed number, general float, CHAR, date at midnight, time on day
    // zero, null string, CHAR(2), (digest skipped), null integer, null float.
    const std::string text =
        "70042"
        "1234,5"
        "S"
        "15/03/2024"
        "30/12/1899 14:05:09"
        ""
        "SP"
        "0"
        "0";
    // Values join with no separator, so ID 7 and the trimmed "0042" run together as "70042".
    EXPECT_EQ(db::TextoMD5Registro(cds), text);
    EXPECT_EQ(db::CalculaMD5Registro(cds), util::MD5Texto(text));
    EXPECT_EQ(db::CalculaMD5Registro(cds), "0988B82D9758965016F79A6ECAC49CF1");
}

}  // namespace
