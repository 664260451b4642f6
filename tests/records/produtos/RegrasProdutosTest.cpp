// The rules of a product row on a real database: defaults of a new row, the
// derived sale price, the barcode, the synchronisation mark, and the
// defaults of new state-rate and NCM rows.
#include <gtest/gtest.h>

#include "data/recordset/GravaAlteracoes.h"
#include "data/settings/FuncoesPAF.h"
#include "tests/records/produtos/ProdutosFixture.h"

namespace {

// Adds a helper that runs the whole save path for a new product and reads the stored price back
// from the database.
class RegrasProdutosTest : public ProdutosTest {
  protected:
    // Saves a new product of cost 10 and margin 30 and returns its stored sale price.
    double StoredPriceOfNewProduct(records::TDmProdutos& dm, int metodo) {
        // The method is set before the row starts: 0 is mark-up, 1 is margin on the price, and the
        // tests expect other values to give 0.
        dm.TIPO_CALC_PERC = metodo;
        // A miss on id 0 leaves CdsProdutos open and empty, the state every new product here
        // starts from before Append.
        EXPECT_FALSE(dm.Dados_Produto(0));
        dm.CdsProdutos.Append();
        dm.CdsProdutos.FieldByName("DESCRICAO").SetAsString("CAFE");
        dm.CdsProdutos.FieldByName("CODIGO_NCM").SetAsString("09012100");
        dm.CdsProdutos.FieldByName("PRECO_COMPRA").SetAsFloat(10);
        dm.CdsProdutos.FieldByName("MARGEM_LUCRO").SetAsFloat(30);
        // The ID is already filled from the generator at Append, so it is read here to find the
        // stored row after the save.
        const std::int64_t id = dm.CdsProdutos.FieldByName("ID").AsInteger();
        // GravaAlteracoes derives the sale price; for cost 10 and margin 30, mark-up gives 10 ×
        // 1.3 = 13.
        EXPECT_TRUE(db::GravaAlteracoes(dm.ctx, dm.CdsProdutos));
        // Read on a separate connection, so this is the committed price.
        db::RowSet rows = Rows("SELECT PRECO_VENDA FROM PRODUTOS WHERE ID = " + std::to_string(id));
        return std::get<double>(rows.rows.at(0).at(0));
    }
};

// NextProductId(300) sets the generator to 299, so Append draws 300. MARGEM_LUCRO is set on the
// module before Append and is copied into the new row.
TEST_F(RegrasProdutosTest, NewProductTakesItsDefaultsAndTheCompanyMargin) {
    NextProductId(300);
    dm_->MARGEM_LUCRO = 35.5;
    ASSERT_FALSE(dm_->Dados_Produto(0));
    dm_->CdsProdutos.Append();
    const db::TClientDataSet& p = dm_->CdsProdutos;
    EXPECT_EQ(p.FieldByName("ID").AsInteger(), 300);
    EXPECT_EQ(p.FieldByName("MARGEM_LUCRO").AsFloat(), 35.5);
    EXPECT_EQ(p.FieldByName("QUANT_CAIXA").AsFloat(), 1);
    const std::pair<const char*, const char*> textos[] = {
        {"ATIVO", "T"},
        {"CONTROLAR_ESTOQUE", "S"},
        {"IPPT", "T"},
        {"IAT", "T"},
        {"EDITA_DESC_PED", "N"},
        {"BENS_CONSUMO", "N"},
        {"PROD_COMPONENTE", "N"},
        {"FRACIONADO", "N"},
        {"PESAVEL", "N"},
        {"COMBUSTIVEL", "N"},
    };
    // These flags are stored as one-letter text, not booleans.
    for (const auto& [field, value] : textos) EXPECT_EQ(p.FieldByName(field).AsString(), value) << field;
    for (const char* field : {"PERC_DESC", "PERC_COM", "PRECO_COMPRA", "PRECO_VENDA", "ESTOQUE",
                              "ALIQUOTA_ICMS", "ALIQUOTA_IPI", "TIPOPROD", "TIPO_PRODUTO", "EXCECAO_NCM"}) {
        // These numeric fields are filled with 0 rather than left null.
        EXPECT_FALSE(p.FieldByName(field).IsNull()) << field;
        EXPECT_EQ(p.FieldByName(field).AsFloat(), 0) << field;
    }
    // Nothing else is filled: the table's own defaults and nulls apply.
    for (const char* field :
         {"REFERENCIA", "EAN13", "UNIDADE", "MVA", "CST_INTERNO", "SINCRONIZADO", "MD5REGISTRO"})
        EXPECT_TRUE(p.FieldByName(field).IsNull()) << field;
    // Cancel drops the unsaved row, so nothing reaches the database.
    dm_->CdsProdutos.Cancel();
}

// For method 1, 10 / (1 − 0.30) = 14.2857…, which is cut to 14.28; method 7 is unknown and gives
// 0.
TEST_F(RegrasProdutosTest, SalePriceDerivedFromCostAndMarginByTheCompanysMethod) {
    EXPECT_DOUBLE_EQ(StoredPriceOfNewProduct(*dm_, 0), 13);     // mark-up
    EXPECT_DOUBLE_EQ(StoredPriceOfNewProduct(*dm_, 1), 14.28);  // margin on the price, cut
    EXPECT_DOUBLE_EQ(StoredPriceOfNewProduct(*dm_, 7), 0);      // no such method
    // scripted_ records every box shown, so an empty list means no warning or message appeared.
    EXPECT_TRUE(scripted_.Calls().empty());
}

// The settings object passed to the module supplies the decimal places: 3 places cut 14.2857… to
// 14.285.
TEST_F(RegrasProdutosTest, SalePriceCutToTheTerminalsDecimalPlaces) {
    settings::TFuncoesPAF pafecf;
    pafecf.gDecimais = 3;
    records::TDmProdutos dm(ctx_, &pafecf);
    EXPECT_DOUBLE_EQ(StoredPriceOfNewProduct(dm, 1), 14.285);
    // Settings never read (no ArqVerifica.ini) would say 0 places: prices keep two.
    pafecf.gDecimais = 0;
    EXPECT_DOUBLE_EQ(StoredPriceOfNewProduct(dm, 1), 14.28);
}

// A price already in the row is stored as typed, 15.99, even though cost 10 and margin 30 would
// derive 13.
TEST_F(RegrasProdutosTest, PriceAlreadySetIsKeptWhateverCostAndMargin) {
    dm_->TIPO_CALC_PERC = 0;
    ASSERT_FALSE(dm_->Dados_Produto(0));
    AppendProduct("CHA MATE");
    dm_->CdsProdutos.FieldByName("PRECO_COMPRA").SetAsFloat(10);
    dm_->CdsProdutos.FieldByName("MARGEM_LUCRO").SetAsFloat(30);
    dm_->CdsProdutos.FieldByName("PRECO_VENDA").SetAsFloat(15.99);
    const std::int64_t id = dm_->CdsProdutos.FieldByName("ID").AsInteger();
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, dm_->CdsProdutos));
    EXPECT_EQ(std::get<double>(
                  Rows("SELECT PRECO_VENDA FROM PRODUTOS WHERE ID = " + std::to_string(id)).rows.at(0)[0]),
              15.99);

    // A demo product edited later: its price stays, its cost and margin notwithstanding.
    ASSERT_TRUE(dm_->Dados_Produto(1));
    // Raising product 1's cost to 50 and saving leaves its stored price at 27.9.
    dm_->CdsProdutos.Edit();
    dm_->CdsProdutos.FieldByName("PRECO_COMPRA").SetAsFloat(50);
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, dm_->CdsProdutos));
    EXPECT_EQ(std::get<double>(Rows("SELECT PRECO_VENDA FROM PRODUTOS WHERE ID = 1").rows.at(0)[0]), 27.9);
}

// Method 1 divides by 1 − margin/100, which is zero for a margin of 100. The save is refused with
// one warning and the "Operação abortada" message, and nothing is stored under id 400.
TEST_F(RegrasProdutosTest, MarginMethodWithAMarginOf100RefusesTheSave) {
    dm_->TIPO_CALC_PERC = 1;
    NextProductId(400);
    ASSERT_FALSE(dm_->Dados_Produto(0));
    AppendProduct("SEM PRECO");
    dm_->CdsProdutos.FieldByName("PRECO_COMPRA").SetAsFloat(10);
    dm_->CdsProdutos.FieldByName("MARGEM_LUCRO").SetAsFloat(100);
    EXPECT_FALSE(db::GravaAlteracoes(ctx_, dm_->CdsProdutos));
    const std::vector<std::string> warnings = scripted_.Texts(ui::ScriptedUserInterface::Kind::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
              "A margem de lucro deve ser menor que 100% para calcular o preço de venda pela margem!!!");
    EXPECT_EQ(scripted_.Texts(ui::ScriptedUserInterface::Kind::Message),
              std::vector<std::string>{"Operação abortada"});
    // The row stays in insert state, so it can be corrected and saved again, as below.
    EXPECT_EQ(dm_->CdsProdutos.State(), db::TDataSetState::dsInsert);
    EXPECT_TRUE(Rows("SELECT ID FROM PRODUTOS WHERE ID = 400").rows.empty());

    // A price typed in needs no derivation: the same row saves.
    dm_->CdsProdutos.FieldByName("PRECO_VENDA").SetAsFloat(25);
    EXPECT_TRUE(db::GravaAlteracoes(ctx_, dm_->CdsProdutos));
    EXPECT_EQ(Rows("SELECT ID FROM PRODUTOS WHERE ID = 400").rows.size(), 1u);
}

// An EAN13 left empty is filled from the id padded with zeros to 13 digits: 57 becomes
// "0000000000057".
TEST_F(RegrasProdutosTest, EmptyBarcodeBecomesTheIdPaddedTo13Digits) {
    NextProductId(57);
    ASSERT_FALSE(dm_->Dados_Produto(0));
    AppendProduct("PRODUTO 57");
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, dm_->CdsProdutos));
    db::RowSet rows = Rows("SELECT EAN13 FROM PRODUTOS WHERE ID = 57");
    EXPECT_EQ(std::get<std::string>(rows.rows.at(0)[0]), "0000000000057");

    // A barcode that is set stays.
    AppendProduct("COM CODIGO");
    dm_->CdsProdutos.FieldByName("EAN13").SetAsString("7891234567895");
    const std::int64_t id = dm_->CdsProdutos.FieldByName("ID").AsInteger();
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, dm_->CdsProdutos));
    EXPECT_EQ(std::get<std::string>(
                  Rows("SELECT EAN13 FROM PRODUTOS WHERE ID = " + std::to_string(id)).rows.at(0)[0]),
              "7891234567895");
}

// SINCRONIZADO is set to 'S' directly in the database; a later save through GravaAlteracoes writes
// 'N' together with the edited field.
TEST_F(RegrasProdutosTest, EverySaveMarksTheProductUnsynchronised) {
    connection_.Execute("UPDATE PRODUTOS SET SINCRONIZADO = 'S' WHERE ID = 2");
    ASSERT_TRUE(dm_->Dados_Produto(2));
    EXPECT_EQ(dm_->CdsProdutos.FieldByName("SINCRONIZADO").AsString(), "S");
    dm_->CdsProdutos.Edit();
    dm_->CdsProdutos.FieldByName("UNIDADE").SetAsString("KG");
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, dm_->CdsProdutos));
    db::RowSet rows = Rows("SELECT SINCRONIZADO, UNIDADE FROM PRODUTOS WHERE ID = 2");
    EXPECT_EQ(std::get<std::string>(rows.rows.at(0)[0]), "N");
    EXPECT_EQ(std::get<std::string>(rows.rows.at(0)[1]), "KG");
}

// Product 6 is made current first, because Append on the rates set takes IDPRODUTO from it.
TEST_F(RegrasProdutosTest, NewStateRateBelongsToTheCurrentProduct) {
    ASSERT_TRUE(dm_->Dados_Produto(6));
    ASSERT_TRUE(dm_->Dados_Produto_Aliquota(6, ""));
    dm_->CdsProduto_Aliquota.Append();
    const db::TClientDataSet& a = dm_->CdsProduto_Aliquota;
    // The new rate's id is the next after the demo's highest.
    EXPECT_EQ(a.FieldByName("ID").AsInteger(), 13);  // the demo's rates end at 12
    EXPECT_EQ(a.FieldByName("IDPRODUTO").AsInteger(), 6);
    // ALIQUOTA and REDUCAO_BASE start at 0, not null.
    EXPECT_FALSE(a.FieldByName("ALIQUOTA").IsNull());
    EXPECT_EQ(a.FieldByName("ALIQUOTA").AsFloat(), 0);
    EXPECT_EQ(a.FieldByName("REDUCAO_BASE").AsFloat(), 0);
    dm_->CdsProduto_Aliquota.FieldByName("UF").SetAsString("RJ");
    dm_->CdsProduto_Aliquota.FieldByName("CST").SetAsString("000");
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, dm_->CdsProduto_Aliquota));
    // Reloading by state finds the saved row under the same id, 13.
    EXPECT_TRUE(dm_->Dados_Produto_Aliquota(6, "RJ"));
    EXPECT_EQ(dm_->CdsProduto_Aliquota.FieldByName("ID").AsInteger(), 13);
}

// EXCECAO starts at 0 rather than null, so the saved code is found again by Dados_NCM with
// exception 0.
TEST_F(RegrasProdutosTest, NewNcmCodeHasExceptionZero) {
    ASSERT_TRUE(dm_->Dados_NCM());
    dm_->CdsNCM.Append();
    EXPECT_EQ(dm_->CdsNCM.FieldByName("EXCECAO").AsInteger(), 0);
    EXPECT_FALSE(dm_->CdsNCM.FieldByName("EXCECAO").IsNull());
    dm_->CdsNCM.FieldByName("CODIGO").SetAsString("09012100");
    dm_->CdsNCM.FieldByName("DESCRICAO").SetAsString("Café torrado, não descafeinado");
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, dm_->CdsNCM));
    EXPECT_TRUE(dm_->Dados_NCM("09012100", 0));
    EXPECT_EQ(dm_->CdsNCM.FieldByName("DESCRICAO").AsString(), "Café torrado, não descafeinado");
}

// A decimal mask from the terminal settings becomes both the display and the edit format of the
// purchase and sale prices. Rates and margins keep "##,##0.00", and the stock date and quantity
// have formats of their own.
TEST_F(RegrasProdutosTest, FieldFormatsFollowTheTerminalsMask) {
    settings::TFuncoesPAF pafecf;
    pafecf.gMascaraDec = "###,###,###,##0.000";
    records::TDmProdutos dm(ctx_, &pafecf);
    for (const char* field : {"PRECO_COMPRA", "PRECO_VENDA"}) {
        EXPECT_EQ(dm.CdsProdutos.FieldByName(field).DisplayFormat(), "###,###,###,##0.000") << field;
        EXPECT_EQ(dm.CdsProdutos.FieldByName(field).EditFormat(), "###,###,###,##0.000") << field;
    }
    for (const char* field : {"ALIQUOTA_ICMS", "ALIQUOTA_IPI", "MARGEM_LUCRO", "REDUCAO_BASE"}) {
        EXPECT_EQ(dm.CdsProdutos.FieldByName(field).DisplayFormat(), "##,##0.00") << field;
        EXPECT_EQ(dm.CdsProdutos.FieldByName(field).EditFormat(), "##,##0.00") << field;
    }
    EXPECT_EQ(dm.CdsEstoque.FieldByName("DATA_ESTOQUE").DisplayFormat(), "dd/mm/yyyy");
    EXPECT_EQ(dm.CdsEstoque.FieldByName("QUANTIDADE").DisplayFormat(), "###,###,###0.000");
    // Without terminal settings money shows in the general number format.
    EXPECT_EQ(dm_->CdsProdutos.FieldByName("PRECO_VENDA").DisplayFormat(), "");
}

}  // namespace
