// The header's tax totals: sums over the stored items, taken on every save.
#include <gtest/gtest.h>

#include "data/recordset/GravaAlteracoes.h"
#include "tests/records/zarvell/ZarvellFixture.h"

namespace {

class TotaisTributarios : public ZarvellTest {
  protected:
    static void SetUpTestSuite() {
        ZarvellTest::SetUpTestSuite();
        CriaEmpresaPadrao();
    }
    // One stored item of sale `pedido` with its ICMS and PIS amounts (null: empty).
    static void Item(int id, int pedido, db::Value icms, db::Value pis, const char* cancelado = "N") {
        // Every item has base_icms 10, base_iss 2 and valor_iss 0.1, so those sums grow by a fixed
        // step per item. Three items give 30, 6 and 0.3.
        Executa(
            "insert into pedido_itens (id, idpedido, idproduto, cancelado, base_icms, valor_icms, valor_pis,"
            " base_iss, valor_iss) values (?, ?, 1, ?, 10, ?, ?, 2, 0.1)",
            {std::int64_t{id}, std::int64_t{pedido}, std::string(cancelado), icms, pis});
    }
};

// Sale 123456 has no items, yet the call returns true. The 99 seeded into valor_icms shows the
// totals are overwritten, not added to.
TEST_F(TotaisTributarios, ASaleWithoutStoredItemsSumsToZero) {
    records::ValoresTributarios v;
    v.valor_icms = 99;
    EXPECT_TRUE(dm_->RetornaValoresTributarios(v, 123456));
    for (double total : {v.base_icms, v.valor_icms, v.base_icms_st, v.valor_icms_st, v.base_pis, v.valor_pis,
                         v.base_cofins, v.valor_cofins, v.base_ipi, v.valor_ipi, v.base_iss, v.valor_iss})
        EXPECT_EQ(total, 0.0);
}

TEST_F(TotaisTributarios, EveryStoredItemCountsCancelledOnesTooAndEmptyAmountsAddNothing) {
    Item(501, 50, 1.97, 0.5);
    Item(502, 50, 3.0, db::Value{});
    Item(503, 50, 0.03, 0.25, "S");
    Item(504, 51, 100.0, 100.0);  // another sale
    records::ValoresTributarios v;
    ASSERT_TRUE(dm_->RetornaValoresTributarios(v, 50));
    EXPECT_DOUBLE_EQ(v.valor_icms, 5.0);
    EXPECT_DOUBLE_EQ(v.base_icms, 30.0);
    EXPECT_DOUBLE_EQ(v.valor_pis, 0.75);
    EXPECT_DOUBLE_EQ(v.base_iss, 6.0);
    EXPECT_DOUBLE_EQ(v.valor_iss, 0.3);
    EXPECT_EQ(v.base_cofins, 0.0);
}

// Items are inserted behind the dataset, so the header's totals only change on its next save. An
// Edit with no field changed is enough: ICMS goes 0, then 1.97, then 1.97 + 3.0 = 4.97, and
// base_iss becomes 2 × 2 = 4.0.
TEST_F(TotaisTributarios, TheHeaderTakesTheTotalsOfTheItemsStoredWhenItIsSaved) {
    dm_->NUMPED_SEQ = "S";
    dm_->Dados_Empresa();
    dm_->Dados_Pedido(0, 0);
    dm_->CdsPedidos.Append();
    const int id = static_cast<int>(dm_->CdsPedidos.FieldByName("ID").AsInteger());
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, dm_->CdsPedidos));
    const auto icms = [id] {
        return db::ValueToDouble(Consulta("select valor_icms from pedido where id = ?", {std::int64_t{id}}));
    };
    EXPECT_EQ(icms(), 0.0);
    Item(601, id, 1.97, 0.0);
    dm_->CdsPedidos.Edit();
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, dm_->CdsPedidos));
    EXPECT_DOUBLE_EQ(icms(), 1.97);
    Item(602, id, 3.0, 0.0);
    dm_->CdsPedidos.Edit();
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, dm_->CdsPedidos));
    EXPECT_DOUBLE_EQ(icms(), 4.97);
    EXPECT_DOUBLE_EQ(
        db::ValueToDouble(Consulta("select base_iss from pedido where id = ?", {std::int64_t{id}})), 4.0);
}

}  // namespace
