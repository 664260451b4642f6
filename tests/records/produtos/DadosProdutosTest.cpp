// The query operations of TDmProdutos on the demo database, and the stock
// row that follows the current product.
#include <gtest/gtest.h>

#include "tests/records/produtos/ProdutosFixture.h"

namespace {

// An empty subclass, so these tests report under their own suite name while sharing ProdutosTest's
// database, connection, context and module.
class DadosProdutosTest : public ProdutosTest {};

// Product 3 of the demo database; CST_INTERNO is read as text, so "060" keeps its leading zero.
TEST_F(DadosProdutosTest, ProductById) {
    EXPECT_TRUE(dm_->Dados_Produto(3));
    EXPECT_EQ(dm_->CdsProdutos.RecordCount(), 1);
    EXPECT_EQ(dm_->CdsProdutos.FieldByName("ID").AsInteger(), 3);
    EXPECT_EQ(dm_->CdsProdutos.FieldByName("CST_INTERNO").AsString(), "060");
}

// Ids 0 and 999 both miss; the record set stays open and empty, each field read gives its zero
// value, and the dependent stock set is empty too.
TEST_F(DadosProdutosTest, MissingProductLeavesTheRecordSetOpenAndEmpty) {
    for (int id : {0, 999}) {
        EXPECT_FALSE(dm_->Dados_Produto(id));
        EXPECT_TRUE(dm_->CdsProdutos.Active());
        EXPECT_TRUE(dm_->CdsProdutos.IsEmpty());
        EXPECT_EQ(dm_->CdsProdutos.FieldByName("PRECO_COMPRA").AsFloat(), 0);
        EXPECT_EQ(dm_->CdsProdutos.FieldByName("ID").AsInteger(), 0);
        EXPECT_EQ(dm_->CdsProdutos.FieldByName("CST_INTERNO").AsString(), "");
        // No product, no stock row.
        EXPECT_TRUE(dm_->CdsEstoque.Active());
        EXPECT_TRUE(dm_->CdsEstoque.IsEmpty());
    }
}

// The std::string overload looks up by barcode, while the call with no argument loads every
// product.
TEST_F(DadosProdutosTest, ProductByBarcodeAndEveryProduct) {
    EXPECT_TRUE(dm_->Dados_Produto(std::string("7896543210012")));
    EXPECT_EQ(dm_->CdsProdutos.FieldByName("ID").AsInteger(), 1);
    EXPECT_FALSE(dm_->Dados_Produto(std::string("0000000000000")));
    // A quote in the barcode is a value, not SQL.
    EXPECT_FALSE(dm_->Dados_Produto(std::string("1' OR '1'='1")));

    // The count is read through Rows on a separate connection, so only committed products are
    // counted.
    const auto count = std::get<std::int64_t>(Rows("SELECT COUNT(*) FROM PRODUTOS").rows.at(0)[0]);
    EXPECT_TRUE(dm_->Dados_Produto());
    EXPECT_EQ(dm_->CdsProdutos.RecordCount(), count);
}

// With a state given, the rates are filtered to it; an empty state returns the product's rates for
// every state, two for product 3.
TEST_F(DadosProdutosTest, StateRatesOfOneStateOrOfEveryState) {
    EXPECT_TRUE(dm_->Dados_Produto_Aliquota(3, "RJ"));
    ASSERT_EQ(dm_->CdsProduto_Aliquota.RecordCount(), 1);
    EXPECT_EQ(dm_->CdsProduto_Aliquota.FieldByName("CST").AsString(), "010");
    EXPECT_EQ(dm_->CdsProduto_Aliquota.FieldByName("ALIQUOTA").AsFloat(), 12);

    EXPECT_TRUE(dm_->Dados_Produto_Aliquota(3, ""));
    EXPECT_EQ(dm_->CdsProduto_Aliquota.RecordCount(), 2);

    // MG has no rate for product 3: the call returns false but leaves the set active.
    EXPECT_FALSE(dm_->Dados_Produto_Aliquota(3, "MG"));
    EXPECT_TRUE(dm_->CdsProduto_Aliquota.Active());
    // A quote in the state is a value, not SQL.
    EXPECT_FALSE(dm_->Dados_Produto_Aliquota(3, "S'"));
}

// Called without arguments, Dados_NCM loads the whole table; with a code and an exception it loads
// one row. The same code with exception 1 finds nothing.
TEST_F(DadosProdutosTest, WholeNcmTableOrOneCodeAndException) {
    const auto count = std::get<std::int64_t>(Rows("SELECT COUNT(*) FROM NCM").rows.at(0)[0]);
    EXPECT_TRUE(dm_->Dados_NCM());
    EXPECT_EQ(dm_->CdsNCM.RecordCount(), count);

    EXPECT_TRUE(dm_->Dados_NCM("22030000", 0));
    ASSERT_EQ(dm_->CdsNCM.RecordCount(), 1);
    EXPECT_EQ(dm_->CdsNCM.FieldByName("DESCRICAO").AsString(), "Cervejas de malte");
    EXPECT_EQ(dm_->CdsNCM.FieldByName("ALIQ_IMPORTACAO").AsFloat(), 25.92);
    EXPECT_FALSE(dm_->Dados_NCM("22030000", 1));
}

// The stock row is chosen by both the current product and ctx_.idEmpresa. Product 7 has 45.5 in
// company 1, and the row inserted here gives it 3 in company 2.
TEST_F(DadosProdutosTest, StockRowFollowsTheCurrentProductAndCompany) {
    connection_.Execute("INSERT INTO ESTOQUE (ID, IDEMPRESA, IDPRODUTO, QUANTIDADE) VALUES (50, 2, 7, 3)");
    ASSERT_TRUE(dm_->Dados_Produto(7));
    ASSERT_EQ(dm_->CdsEstoque.RecordCount(), 1);
    EXPECT_EQ(dm_->CdsEstoque.FieldByName("QUANTIDADE").AsFloat(), 45.5);

    // The company is changed on the shared context between loads, and the next load follows it.
    ctx_.idEmpresa = 2;
    ASSERT_TRUE(dm_->Dados_Produto(7));
    ASSERT_EQ(dm_->CdsEstoque.RecordCount(), 1);
    EXPECT_EQ(dm_->CdsEstoque.FieldByName("ID").AsInteger(), 50);
    EXPECT_EQ(dm_->CdsEstoque.FieldByName("QUANTIDADE").AsFloat(), 3);

    // Moving through every product moves the stock row with it.
    ctx_.idEmpresa = 1;
    ASSERT_TRUE(dm_->Dados_Produto());
    // Moving the product cursor changes the stock row each time, so inside the loop CdsEstoque
    // belongs to the product under the cursor, and its QUANTIDADE matches the product's ESTOQUE.
    for (dm_->CdsProdutos.First(); !dm_->CdsProdutos.Eof(); dm_->CdsProdutos.Next()) {
        const std::int64_t id = dm_->CdsProdutos.FieldByName("ID").AsInteger();
        if (dm_->CdsEstoque.IsEmpty()) {
            EXPECT_GT(id, 7);  // only the demo products have stock rows
            continue;
        }
        EXPECT_EQ(dm_->CdsEstoque.FieldByName("IDPRODUTO").AsInteger(), id);
        EXPECT_EQ(dm_->CdsEstoque.FieldByName("IDEMPRESA").AsInteger(), 1);
        EXPECT_EQ(dm_->CdsEstoque.FieldByName("QUANTIDADE").AsFloat(),
                  dm_->CdsProdutos.FieldByName("ESTOQUE").AsFloat());
    }
}

TEST_F(DadosProdutosTest, StockRowByParameters) {
    // The arguments are product then company: product 2 in company 1 has 200, while company 9 has
    // no row, so the call returns false and the set stays open.
    EXPECT_TRUE(dm_->Dados_Estoque(2, 1));
    EXPECT_EQ(dm_->CdsEstoque.FieldByName("QUANTIDADE").AsFloat(), 200);
    EXPECT_FALSE(dm_->Dados_Estoque(2, 9));
    EXPECT_TRUE(dm_->CdsEstoque.Active());
}

}  // namespace
