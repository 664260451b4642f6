// The sale item's rules on a real database, as one table of worked cases:
// each case stores its own product (and state rates), appends an item to a
// stored header, saves it and reads back what was written.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "data/recordset/GravaAlteracoes.h"
#include "records/produtos/DmProdutos.h"
#include "tests/records/zarvell/DigestoManual.h"
#include "tests/records/zarvell/ZarvellFixture.h"

namespace {

// Defaults give cost 1, price 10, stock 1000, CST "040" and margin 30. Each case overrides only
// the fields it is about.
struct Produto {
    double custo = 1;
    double venda = 10;
    double estoque = 1000;
    const char* cst = "040";
    double icms = 0;
    double reducao = 0;
    double mva = 0;
    double pis = 0;
    double margem = 30;
};

// One produto_aliquota row for a state; CFOP "6102" and CSOSN "500" are fixed by the insert.
struct Estado {
    const char* uf;
    const char* cst;
    double aliquota;
    double reducao;
};

// When recusa is set, the save must fail with that single warning and nothing is stored. Otherwise
// numeros are compared within 1e-9, textos exactly, and precoVendaGravado against the product's
// stored price.
struct Caso {
    const char* caso;
    Produto produto;
    double quantidade;
    double valor;
    double desconto = 0;
    // Header: model "55" with type 0 taxes by state; the state of the customer.
    const char* modelo = "59";
    const char* uf = "";
    std::vector<Estado> estados = {};
    // Item values sent by the caller before the save.
    std::map<std::string, db::Value> enviados = {};
    const char* recusa = nullptr;
    std::map<std::string, double> numeros = {};
    std::map<std::string, std::string> textos = {};
    std::optional<double> precoVendaGravado = std::nullopt;
};

class RegrasItens : public ZarvellTest {
  protected:
    static void SetUpTestSuite() {
        ZarvellTest::SetUpTestSuite();
        CriaEmpresaPadrao();
    }
    void SetUp() override {
        ZarvellTest::SetUp();
        // The products module is made per test and linked into dm_ with LigaProdutos before any
        // item is appended.
        produtos_ = std::make_unique<records::TDmProdutos>(ctx_, pafecf_.get());
        dm_->LigaProdutos(*produtos_);
        dm_->NUMPED_SEQ = "S";
        // Stock below the quantity and non-positive values are refused, and price write-back is
        // on, unless a test changes these flags.
        dm_->ESTOQUE_NEGATICO = "N";
        dm_->PERMITIRVALORNEGATIVO = "N";
        dm_->ATUALIZAR_PRECO = "S";
        dm_->Dados_Empresa();
    }
    void TearDown() override {
        // dm_ is released before produtos_, the module it was linked to, and the base TearDown
        // runs last.
        dm_.reset();
        produtos_.reset();
        ZarvellTest::TearDown();
    }

    // Ids come from a counter that starts at 5001, so every call inserts a new product and no two
    // cases share one. CSOSN "102", CFOP "5102", COFINS 7.6 and IPI 5 are fixed.
    static int NovoProduto(const Produto& p) {
        static int proximo = 5000;
        const int id = ++proximo;
        Executa(
            "insert into produtos (id, descricao, ativo, codigo_ncm, edita_desc_ped, bens_consumo, "
            "prod_componente,"
            " preco_compra, preco_venda, estoque, cst_interno, csosn_interno, cfop_interno, aliquota_icms,"
            " reducao_base, mva, aliquota_pis, aliquota_cofins, aliquota_ipi, margem_lucro, cst_pis, "
            "cst_cofins)"
            " values (?, 'PRODUTO', 'T', '22021000', 'N', 'N', 'N', ?, ?, ?, ?, '102', '5102', ?, ?, ?, ?, "
            "7.6,"
            " 5, ?, '01', '01')",
            {std::int64_t{id}, p.custo, p.venda, p.estoque, std::string(p.cst), p.icms, p.reducao, p.mva,
             p.pis, p.margem});
        return id;
    }

    // A stored header of the given model and state, current in CdsPedidos.
    void NovoPedido(const char* modelo, const char* uf) {
        dm_->Dados_Pedido(0, 0);
        dm_->CdsPedidos.Append();
        dm_->CdsPedidos.FieldByName("ID_CLASSIFICACAO").SetAsInteger(999);  // keeps the model given
        dm_->CdsPedidos.FieldByName("TIPO_PEDIDO").SetAsInteger(0);
        dm_->CdsPedidos.FieldByName("MODELO").SetAsString(modelo);
        dm_->CdsPedidos.FieldByName("UF_END_ENTREGA").SetAsString(uf);
        // COO 321 and serial "ECF1" are later expected on every saved item.
        dm_->CdsPedidos.FieldByName("COO").SetAsInteger(321);
        dm_->CdsPedidos.FieldByName("NUMSERIEECF").SetAsString("ECF1");
        ASSERT_TRUE(db::GravaAlteracoes(ctx_, dm_->CdsPedidos));
        // Opens the item set with no rows; items appended next take IDPEDIDO from the header just
        // saved.
        dm_->Dados_PedidoItens(0);
    }

    std::unique_ptr<records::TDmProdutos> produtos_;
};

TEST_F(RegrasItens, TheWorkedCasesOfTheItemRules) {
    // Shared warning for zero quantity, zero price and a negative discount.
    const char* negativos = "Não é permitido valores negativos!!!";
    // Line total: 2 × 10 − 1.5 = 18.5. Values are cut to two places, not rounded: 10.99 × 18% =
    // 1.9782 is stored as 1.97. A 41.668% reduction of 100 leaves 58.332, stored as 58.33, and
    // 58.33 × 18% = 10.4994 gives 10.49. PIS 1.65% gives 0.962, stored 0.96; COFINS 7.6% gives
    // 4.433, stored 4.43; IPI 5% gives 2.9165, stored 2.91. The ST base is 100 + 40% = 140, and
    // 140 × 17% = 23.8.
    const Caso casos[] = {
        {.caso = "line total",
         .produto = {},
         .quantidade = 2,
         .valor = 10,
         .desconto = 1.5,
         .numeros = {{"VALOR_TOTAL", 18.5}, {"BASE_ICMS", 0}, {"VALOR_ICMS", 0}}},
        {.caso = "base reduced by 41.668",
         .produto = {.cst = "000", .icms = 18, .reducao = 41.668, .pis = 1.65},
         .quantidade = 1,
         .valor = 100,
         .numeros = {{"BASE_PIS", 58.33},
                     {"BASE_COFINS", 58.33},
                     {"BASE_IPI", 58.33},
                     {"BASE_ICMS", 58.33},
                     {"REDUCAO_BASE", 41.668},
                     {"VALOR_PIS", 0.96},
                     {"VALOR_COFINS", 4.43},
                     {"VALOR_IPI", 2.91},
                     {"VALOR_ICMS", 10.49}}},
        {.caso = "ICMS 18 on 10.99",
         .produto = {.cst = "000", .icms = 18},
         .quantidade = 1,
         .valor = 10.99,
         .numeros = {{"BASE_ICMS", 10.99}, {"ALIQ_ICMS", 18}, {"VALOR_ICMS", 1.97}}},
        {.caso = "ST 060",
         .produto = {.cst = "060", .icms = 17, .mva = 40},
         .quantidade = 1,
         .valor = 100,
         .numeros = {{"BASE_ICMS", 0},
                     {"VALOR_ICMS", 0},
                     {"BASE_ICMS_ST", 140},
                     {"ALIQ_ICMS_ST", 17},
                     {"VALOR_ICMS_ST", 23.8},
                     {"MVA", 40}}},
        {.caso = "010 fills both",
         .produto = {.cst = "010", .icms = 17, .mva = 40},
         .quantidade = 1,
         .valor = 100,
         .numeros = {{"BASE_ICMS", 100}, {"VALOR_ICMS", 17}, {"BASE_ICMS_ST", 140}, {"VALOR_ICMS_ST", 23.8}}},
        {.caso = "040 zero",
         .produto = {.cst = "040", .icms = 18, .mva = 40},
         .quantidade = 1,
         .valor = 100,
         .numeros = {{"BASE_ICMS", 0},
                     {"ALIQ_ICMS", 0},
                     {"VALOR_ICMS", 0},
                     {"BASE_ICMS_ST", 0},
                     {"ALIQ_ICMS_ST", 0},
                     {"VALOR_ICMS_ST", 0}}},
        {.caso = "041 zero",
         .produto = {.cst = "041", .icms = 18},
         .quantidade = 1,
         .valor = 100,
         .numeros = {{"BASE_ICMS", 0}, {"VALOR_ICMS", 0}, {"BASE_ICMS_ST", 0}, {"VALOR_ICMS_ST", 0}}},
        {.caso = "imported CST kept",
         .produto = {.cst = "000", .icms = 18},
         .quantidade = 1,
         .valor = 10,
         .enviados = {{"CST", std::string("060")}},
         .numeros = {{"BASE_ICMS", 10}, {"VALOR_ICMS", 1.8}, {"BASE_ICMS_ST", 0}},
         .textos = {{"CST", "060"}, {"CSOSN", "102"}, {"CFOP", "5102"}}},
        {.caso = "empty CST filled",
         .produto = {.cst = "020", .icms = 12},
         .quantidade = 1,
         .valor = 10,
         .enviados = {{"CST", std::string("   ")}},
         .textos = {{"CST", "020"}}},
        {.caso = "imported PIS replaced",
         .produto = {.pis = 0},
         .quantidade = 1,
         .valor = 10,
         .enviados = {{"VALOR_PIS", 1.0}},
         .numeros = {{"VALOR_PIS", 0}, {"ALIQ_PIS", 0}}},
        {.caso = "stock 2.5 refused",
         .produto = {.estoque = 2.5},
         .quantidade = 3,
         .valor = 10,
         .recusa = "O produto não pode fica com estoque negativo. Verifique!!!"},
        {.caso = "stock 3 accepted",
         .produto = {.estoque = 3},
         .quantidade = 3,
         .valor = 10,
         .numeros = {{"VALOR_TOTAL", 30}}},
        {.caso = "price 0.01 above kept",
         .produto = {.venda = 10},
         .quantidade = 1,
         .valor = 10.01,
         .precoVendaGravado = 10},
        {.caso = "price 0.02 above written",
         .produto = {.venda = 10},
         .quantidade = 1,
         .valor = 10.02,
         .precoVendaGravado = 10.02},
        {.caso = "below cost refused",
         .produto = {.custo = 5},
         .quantidade = 1,
         .valor = 4.99,
         .recusa = "O Preco de Venda não pode ser menor que preço de compra!!!"},
        {.caso = "margin on the sale price",
         .produto = {.custo = 6, .venda = 10},
         .quantidade = 1,
         .valor = 9,
         .numeros = {{"MARGEM", 33.33}}},
        {.caso = "margin of the product",
         .produto = {.custo = 6, .venda = 10, .margem = 41.257},
         .quantidade = 1,
         .valor = 9,
         .enviados = {{"VALOR_REAL", 9.0}},
         .numeros = {{"MARGEM", 41.25}}},
        {.caso = "state variant, empty state: first rate row",
         .produto = {.cst = "040", .icms = 7},
         .quantidade = 1,
         .valor = 100,
         .modelo = "55",
         .uf = "",
         .estados = {{"SP", "000", 18, 0}, {"RJ", "000", 20, 0}},
         .numeros = {{"ALIQ_ICMS", 18}, {"VALOR_ICMS", 18}},
         .textos = {{"CST", "000"}, {"CSOSN", "500"}}},
        {.caso = "state variant, the customer's state",
         .produto = {.cst = "040", .icms = 7},
         .quantidade = 1,
         .valor = 100,
         .modelo = "55",
         .uf = "RJ",
         .estados = {{"SP", "000", 18, 0}, {"RJ", "020", 20, 10}},
         .numeros = {{"ALIQ_ICMS", 20}, {"BASE_ICMS", 90}, {"VALOR_ICMS", 18}, {"REDUCAO_BASE", 10}}},
        {.caso = "state variant, no rate for the state",
         .produto = {},
         .quantidade = 1,
         .valor = 10,
         .modelo = "55",
         .uf = "MG",
         .estados = {{"SP", "000", 18, 0}},
         .recusa = "É necessário cadastrar a aliquota do produto para o estado do cliente!!!"},
        {.caso = "zero quantity", .produto = {}, .quantidade = 0, .valor = 10, .recusa = negativos},
        {.caso = "zero price", .produto = {}, .quantidade = 1, .valor = 0, .recusa = negativos},
        {.caso = "negative discount",
         .produto = {},
         .quantidade = 1,
         .valor = 10,
         .desconto = -1,
         .recusa = negativos},
    };
    // Each case gets a fresh product, its state rows and a stored header, then one appended item
    // and one save. More numbers: margin (9 − 6) / 9 = 33.33%. The product margin 41.257 is cut to
    // 41.25. RJ's 10% reduction gives base 90, and 90 × 20% = 18. With an empty state the first
    // rate row, SP 18, is used. Stock 3 for quantity 3 passes, while 2.5 is refused. A price 0.01
    // above the product's leaves the product price at 10, while 0.02 above writes 10.02.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        boxes_.ClearCalls();
        const int produto = NovoProduto(c.produto);
        for (const Estado& e : c.estados)
            Executa(
                "insert into produto_aliquota (id, idproduto, uf, cst, cfop, aliquota, reducao_base, csosn)"
                " values (gen_id(produto_aliquota_id, 1), ?, ?, ?, '6102', ?, ?, '500')",
                {std::int64_t{produto}, std::string(e.uf), std::string(e.cst), e.aliquota, e.reducao});
        NovoPedido(c.modelo, c.uf);
        auto& itens = dm_->CdsPedidoItens;
        itens.Append();
        const auto id = itens.FieldByName("ID").AsInteger();
        itens.FieldByName("IDPRODUTO").SetAsInteger(produto);
        itens.FieldByName("QUANTIDADE").SetAsFloat(c.quantidade);
        itens.FieldByName("VALOR").SetAsFloat(c.valor);
        itens.FieldByName("DESCONTO").SetAsFloat(c.desconto);
        // Sent after the standard fields, so a case can preset a column before the rules run. An
        // imported CST "060" is kept, "   " is replaced by the product's "020", and a sent
        // VALOR_PIS of 1.0 is recomputed to 0.
        for (const auto& [coluna, valor] : c.enviados) itens.FieldByName(coluna).SetValue(valor);
        const bool gravou = db::GravaAlteracoes(ctx_, itens);
        const auto gravado = [id](const std::string& coluna) {
            return Consulta("select " + coluna + " from pedido_itens where id = ?", {id});
        };
        if (c.recusa) {
            EXPECT_FALSE(gravou);
            // boxes_ was cleared at the top of the loop, so only this save's warnings count.
            EXPECT_EQ(Avisos(), std::vector<std::string>{c.recusa});
            EXPECT_TRUE(db::IsNull(gravado("ID")));
            // Leaves the refused append so that the next case's header and item start clean.
            itens.Cancel();
            continue;
        }
        // On an unexpected refusal, prints the first dialog text to show which rule fired.
        ASSERT_TRUE(gravou) << (boxes_.Calls().empty() ? "" : boxes_.Calls().front().text);
        for (const auto& [coluna, esperado] : c.numeros)
            EXPECT_NEAR(db::ValueToDouble(gravado(coluna)), esperado, 1e-9) << coluna;
        for (const auto& [coluna, esperado] : c.textos)
            EXPECT_EQ(db::ValueToText(gravado(coluna)), esperado) << coluna;
        if (c.precoVendaGravado) {
            const auto preco =
                Consulta("select preco_venda from produtos where id = ?", {std::int64_t{produto}});
            EXPECT_DOUBLE_EQ(db::ValueToDouble(preco), *c.precoVendaGravado);
        }
    }
}

// Each item of 10.99 at 18% adds 1.97 of ICMS, so the header reads 1.97, 3.94 and 5.91 after each
// of its saves.
TEST_F(RegrasItens, ItemsAreNumberedLinkedStampedAndTheHeaderTotalsFollowEachSave) {
    const int produto = NovoProduto({.cst = "000", .icms = 18});
    NovoPedido("59", "");
    const auto pedido = dm_->CdsPedidos.FieldByName("ID").AsInteger();
    const auto totalICMS = [pedido] {
        return db::ValueToDouble(Consulta("select valor_icms from pedido where id = ?", {pedido}));
    };
    double esperado = 0;
    for (int n = 1; n <= 3; ++n) {
        auto& itens = dm_->CdsPedidoItens;
        itens.Append();
        // NUM_ITEM counts 1, 2, 3 within the current header.
        EXPECT_EQ(itens.FieldByName("NUM_ITEM").AsInteger(), n);
        EXPECT_EQ(itens.FieldByName("IDPEDIDO").AsInteger(), pedido);
        EXPECT_EQ(itens.FieldByName("CANCELADO").AsString(), "N");
        const auto id = itens.FieldByName("ID").AsInteger();
        itens.FieldByName("IDPRODUTO").SetAsInteger(produto);
        itens.FieldByName("QUANTIDADE").SetAsFloat(1);
        itens.FieldByName("VALOR").SetAsFloat(10.99);
        ASSERT_TRUE(db::GravaAlteracoes(ctx_, itens));
        EXPECT_EQ(db::ValueToInt(Consulta("select coo from pedido_itens where id = ?", {id})), 321);
        EXPECT_EQ(db::ValueToText(Consulta("select numserieecf from pedido_itens where id = ?", {id})),
                  "ECF1");
        EXPECT_EQ(db::ValueToText(Consulta("select md5registro from pedido_itens where id = ?", {id})),
                  DigestoManual(*connection_, "PEDIDO_ITENS", static_cast<int>(id)));
        // The header is saved again after each item and takes the stored items' totals.
        dm_->CdsPedidos.Edit();
        ASSERT_TRUE(db::GravaAlteracoes(ctx_, dm_->CdsPedidos));
        esperado += 1.97;
        EXPECT_NEAR(totalICMS(), esperado, 1e-9);
    }
    // Reloaded with the join, the header's counters arrive beside each item and are never written back.
    ASSERT_TRUE(dm_->Dados_PedidoItens(static_cast<int>(pedido)));
    EXPECT_EQ(dm_->CdsPedidoItens.RecordCount(), 3);
    EXPECT_EQ(dm_->CdsPedidoItens.FieldByName("COO_1").AsInteger(), 321);
    dm_->CdsPedidoItens.Edit();
    // The save succeeds; the check that follows is on pedido.coo, which stays at 321.
    dm_->CdsPedidoItens.FieldByName("COO_1").SetAsInteger(999);
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, dm_->CdsPedidoItens));
    EXPECT_EQ(db::ValueToInt(Consulta("select coo from pedido where id = ?", {pedido})), 321);

    // A new header restarts the numbering.
    NovoPedido("59", "");
    dm_->CdsPedidoItens.Append();
    EXPECT_EQ(dm_->CdsPedidoItens.FieldByName("NUM_ITEM").AsInteger(), 1);
    dm_->CdsPedidoItens.Cancel();
}

// With ESTOQUE_NEGATICO 'S' the stock rule is off, yet product 0 is still refused with its own
// message.
TEST_F(RegrasItens, AMissingProductIsRefusedWhenTheStockIsNotChecked) {
    dm_->ESTOQUE_NEGATICO = "S";
    NovoPedido("59", "");
    dm_->CdsPedidoItens.Append();
    dm_->CdsPedidoItens.FieldByName("IDPRODUTO").SetAsInteger(0);
    dm_->CdsPedidoItens.FieldByName("QUANTIDADE").SetAsFloat(1);
    dm_->CdsPedidoItens.FieldByName("VALOR").SetAsFloat(1);
    EXPECT_FALSE(db::GravaAlteracoes(ctx_, dm_->CdsPedidoItens));
    EXPECT_EQ(Avisos(), std::vector<std::string>{"É necessário selecionar o produto!!!"});
    dm_->CdsPedidoItens.Cancel();
}

}  // namespace
