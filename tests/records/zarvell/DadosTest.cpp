// The query operations of TDmZarvell and their variants on stored rows.
#include <gtest/gtest.h>

#include "platform/core/DateTime.h"
#include "tests/records/zarvell/ZarvellFixture.h"

namespace {

// One set of rows is shared across the suite and inserted once: six headers, one item each, three
// payment rows of sale 1 and two document-control rows. A test that adds rows removes them before
// it ends.
class Dados : public ZarvellTest {
  protected:
    static void SetUpTestSuite() {
        ZarvellTest::SetUpTestSuite();
        // Runs before the inserts, which all point at idempresa 1.
        CriaEmpresaPadrao();
        // id, number, delivery day, COO, model, terminal, confirmed
        const auto pedido = [](int id, const char* numero, rtl::TDateTime entrega, int coo,
                               const char* modelo, const char* caixa, const char* confirmada) {
            // CCF is stored as COO + 1000, so header 2 with COO 32 has CCF 1032, which the join
            // test reads back.
            Executa(
                "insert into pedido (id, pedido_num, idcliente, id_vendedor, id_classificacao, idempresa,"
                " data_entrega, coo, ccf, modelo, caixa, confirmada) values (?, ?, 1, 1, 10, 1, ?, ?, ?, ?, "
                "?, ?)",
                {std::int64_t{id}, std::string(numero), entrega, std::int64_t{coo}, std::int64_t{coo + 1000},
                 std::string(modelo), std::string(caixa), std::string(confirmada)});
        };
        // Every sale is at 15:30; only the day of the month varies.
        const auto dia = [](int d) { return rtl::EncodeDateTime(2026, 11, d, 15, 30, 0); };
        pedido(1, "0003", dia(10), 31, "59", "001", "S");
        pedido(2, "0001", dia(11), 32, "59", "002", "S");
        pedido(3, "0002", dia(12), 0, "59", "001", "S");   // no coupon
        pedido(4, "0004", dia(12), 34, "65", "001", "S");  // NFC-e
        pedido(5, "0005", dia(13), 35, "59", "001", "N");  // unconfirmed
        pedido(6, "0006", dia(20), 36, "59", "001", "S");  // outside the period
        // Item id is 100 + header id, so item 101 belongs to header 1; the period test rebuilds
        // its expected items from this rule.
        for (int id = 1; id <= 6; ++id)
            Executa("insert into pedido_itens (id, idpedido, idproduto) values (?, ?, 1)",
                    {std::int64_t{100 + id}, std::int64_t{id}});
        // payment rows of sale 1: kinds 0, 2 (linked), 1 (linked, confirmed)
        const auto pagamento = [](int id, int tipo, const char* vincular, const char* confirmado) {
            Executa(
                "insert into pedido_formapag (id, idpedido, id_formapag_cupom, tipo_documento, vincular,"
                " confirmado) values (?, 1, 1, ?, ?, ?)",
                {std::int64_t{id}, std::int64_t{tipo}, std::string(vincular), std::string(confirmado)});
        };
        pagamento(201, 0, "N", "N");
        pagamento(202, 2, "S", "S");
        pagamento(203, 1, "S", "N");
        // Same day, terminals 001 and 002, so the terminal filter of Dados_DocECF can pick exactly
        // one of them.
        Executa("insert into controledocecf (id, caixa, data, idempresa) values (301, '001', ?, 1)",
                {rtl::EncodeDate(2026, 11, 11)});
        Executa("insert into controledocecf (id, caixa, data, idempresa) values (302, '002', ?, 1)",
                {rtl::EncodeDate(2026, 11, 11)});
    }

    // Walks from First to Eof and collects ID, leaving the cursor past the last row. The
    // const_cast is needed because moving the cursor is not a const operation.
    static std::vector<std::int64_t> Ids(const db::TClientDataSet& ds) {
        auto& cds = const_cast<db::TClientDataSet&>(ds);
        std::vector<std::int64_t> ids;
        for (cds.First(); !cds.Eof(); cds.Next()) ids.push_back(cds.FieldByName("ID").AsInteger());
        return ids;
    }
    using V = std::vector<std::int64_t>;
    const rtl::TDateTime inicio = rtl::EncodeDateTime(2026, 11, 10, 18, 0, 0);  // the time is dropped
    // Midnight of the 13th; under the rule noted in the period test, the 13th's 15:30 sale falls
    // outside.
    const rtl::TDateTime fim = rtl::EncodeDate(2026, 11, 13);
};

// The second argument chooses the lookup: 0 by ID, 1 by COO, so 34 finds header 4. An unknown
// value returns false but leaves the set open with no rows.
TEST_F(Dados, AHeaderByIdOrByCooAndNoneForAnUnknownOne) {
    EXPECT_TRUE(dm_->Dados_Pedido(2, 0));
    EXPECT_EQ(Ids(dm_->CdsPedidos), V{2});
    EXPECT_TRUE(dm_->Dados_Pedido(34, 1));
    EXPECT_EQ(Ids(dm_->CdsPedidos), V{4});
    EXPECT_FALSE(dm_->Dados_Pedido(777, 0));
    EXPECT_TRUE(dm_->CdsPedidos.Active());
    EXPECT_EQ(dm_->CdsPedidos.RecordCount(), 0);
}

TEST_F(Dados, ThePeriodSelectionsOfHeadersAndItems) {
    // Days compare as days: the end day counts up to its midnight only, as the suite's text dates do.
    struct Caso {
        const char* caso;
        std::string caixa;
        int tipo;
        bool confirmados;
        V pedidos;
    };
    // Lists are in PEDIDO_NUM order, not ID order: 0001 is header 2, 0002 is header 3, 0003 is
    // header 1, 0004 is header 4. Type 0 drops header 3 (COO 0) and header 4 (model 65). Terminal
    // 001 drops header 2. Header 6 lies outside every period here.
    const Caso casos[] = {
        {"every kind", "", 1, false, {2, 3, 1, 4}},
        {"fiscal coupons", "", 0, false, {2, 1}},
        {"fiscal coupons, confirmed only", "", 0, true, {2, 1}},
        {"one terminal", "001", 1, false, {3, 1, 4}},
        {"one terminal, fiscal coupons", "001", 0, true, {1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        dm_->Dados_Pedido(inicio, fim, c.caixa, c.tipo, c.confirmados);
        EXPECT_EQ(Ids(dm_->CdsPedidos), c.pedidos);
        dm_->Dados_PedidoItens(inicio, fim, c.caixa, c.tipo, c.confirmados);
        V itens;
        // Each header has exactly one item, so the expected items follow the header order.
        for (auto id : c.pedidos) itens.push_back(100 + id);
        EXPECT_EQ(Ids(dm_->CdsPedidoItens), itens);
    }
    // The unconfirmed sale of the 13th falls inside once the end is the 14th, and stays out when only
    // confirmed fiscal coupons are asked for.
    const rtl::TDateTime dia14 = rtl::EncodeDate(2026, 11, 14);
    dm_->Dados_Pedido(inicio, dia14, "", 0, false);
    // Header 5 is number 0005, so it sorts after 0001 and 0003.
    EXPECT_EQ(Ids(dm_->CdsPedidos), (V{2, 1, 5}));
    dm_->Dados_Pedido(inicio, dia14, "", 0, true);
    EXPECT_EQ(Ids(dm_->CdsPedidos), (V{2, 1}));
}

// Header 2 was stored with COO 32 and CCF 1032. The item's own COO stays null because the suite's
// item insert never set it.
TEST_F(Dados, ItemsCarryTheirHeadersCountersFromTheJoin) {
    ASSERT_TRUE(dm_->Dados_PedidoItens(2));
    EXPECT_EQ(dm_->CdsPedidoItens.FieldByName("COO_1").AsInteger(), 32);
    EXPECT_EQ(dm_->CdsPedidoItens.FieldByName("CCF_1").AsInteger(), 1032);
    EXPECT_TRUE(dm_->CdsPedidoItens.FieldByName("COO").IsNull());
}

// sTipoTef changes only the order: 0 gives 201, 203, 202 (kinds 0, 1, 2) and 1 gives 202, 203,
// 201. The true flag keeps just the rows with vincular 'S'. Sale 2 has no payment rows, so the
// call returns false.
TEST_F(Dados, PaymentRowsInTheOrderOfTheCardIntegrationOrTheLinkedOnesOnly) {
    pafecf_->sTipoTef = 0;
    ASSERT_TRUE(dm_->Dados_PedidoFP(1, false));
    EXPECT_EQ(Ids(dm_->CdsPedidoFP), (V{201, 203, 202}));
    pafecf_->sTipoTef = 1;
    dm_->Dados_PedidoFP(1, false);
    EXPECT_EQ(Ids(dm_->CdsPedidoFP), (V{202, 203, 201}));
    dm_->Dados_PedidoFP(1, true);
    EXPECT_EQ(Ids(dm_->CdsPedidoFP), (V{203, 202}));
    EXPECT_FALSE(dm_->Dados_PedidoFP(2, false));
}

// Row 60 has movement type 0 and a name that sorts first; it appears only when the first argument
// is -1. Only rows 20 and 50 are flagged for lists.
TEST_F(Dados, ClassificationsByIdByMovementForListsOrAll) {
    Executa(
        "insert into classificacao (id, descricao, tipo, tipo_movimento, apropriar_icms_ap, exibe_lista)"
        " values (60, 'AAA ENTRADA', 0, 0, 'N', 'S')");
    Executa("update classificacao set exibe_lista = 'S' where id in (20, 50)");
    // Asking for id 30 returns it although its list flag is not set, so the id wins over the flag.
    dm_->Dados_PedidoClassificacao(1, 30, true);
    EXPECT_EQ(Ids(dm_->CdsPedidoClass), V{30});
    dm_->Dados_PedidoClassificacao(1, 0, false);
    EXPECT_EQ(Ids(dm_->CdsPedidoClass), (V{30, 40, 50, 20, 10}));  // by name
    dm_->Dados_PedidoClassificacao(1, 0, true);
    EXPECT_EQ(Ids(dm_->CdsPedidoClass), (V{50, 20}));
    dm_->Dados_PedidoClassificacao(-1, 0, true);
    EXPECT_EQ(Ids(dm_->CdsPedidoClass), (V{60, 30, 40, 50, 20, 10}));
    // Both changes are undone because the rows are shared with the rest of the suite.
    Executa("delete from classificacao where id = 60");
    Executa("update classificacao set exibe_lista = null");
}

// Forms come back by description, so DINHEIRO (2) comes before PIX (1). Dados_DocECF takes either
// a period and a terminal, or a single id, and id 0 finds nothing.
TEST_F(Dados, PaymentFormsByNameAndDocumentControlByPeriodAndTerminal) {
    Executa("insert into forma_pagto (id, descricao, ativo, forma_pagto) values (1, 'PIX', 'T', '0')");
    Executa("insert into forma_pagto (id, descricao, ativo, forma_pagto) values (2, 'DINHEIRO', 'T', '0')");
    ASSERT_TRUE(dm_->Dados_FormaPagto());
    EXPECT_EQ(Ids(dm_->CdsFormaPag), (V{2, 1}));
    ASSERT_TRUE(dm_->Dados_DocECF(rtl::EncodeDate(2026, 11, 1), rtl::EncodeDate(2026, 11, 30), "002"));
    EXPECT_EQ(Ids(dm_->CdsControleDoc), V{302});
    EXPECT_TRUE(dm_->Dados_DocECF(301));
    EXPECT_FALSE(dm_->Dados_DocECF(0));
}

}  // namespace
