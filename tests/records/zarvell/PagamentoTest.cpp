// Payment rows on a real database: defaults, the header's counters, the
// description cut to its width, the required columns checked after the rules.
#include <gtest/gtest.h>

#include "data/recordset/GravaAlteracoes.h"
#include "tests/records/zarvell/DigestoManual.h"
#include "tests/records/zarvell/ZarvellFixture.h"

namespace {

using Kind = ui::ScriptedUserInterface::Kind;

// Each test starts with the company loaded and the header and payment sets opened on id 0, which
// matches no stored row.
class Pagamento : public ZarvellTest {
  protected:
    static void SetUpTestSuite() {
        ZarvellTest::SetUpTestSuite();
        CriaEmpresaPadrao();
    }
    void SetUp() override {
        ZarvellTest::SetUp();
        dm_->NUMPED_SEQ = "S";
        dm_->Dados_Empresa();
        dm_->Dados_Pedido(0, 0);
        dm_->Dados_PedidoFP(0, false);
    }
    db::TField& Pag(const char* nome) { return dm_->CdsPedidoFP.FieldByName(nome); }
    // Reads one column of the stored payment row directly from the database, bypassing the record
    // set.
    static db::Value Gravado(const char* coluna, std::int64_t id) {
        return Consulta(std::string("select ") + coluna + " from pedido_formapag where id = ?", {id});
    }
};

// The header is saved first with COO 12, CCF 7, GNF 3 and a serial. The payment row appended
// afterwards takes IDPEDIDO from it, and its save copies those four values.
TEST_F(Pagamento, ARowTakesItsDefaultsAndOnSaveTheHeadersCountersAndIsStoredAsFilled) {
    dm_->CdsPedidos.Append();
    dm_->CdsPedidos.FieldByName("COO").SetAsInteger(12);
    dm_->CdsPedidos.FieldByName("CCF").SetAsInteger(7);
    dm_->CdsPedidos.FieldByName("GNF").SetAsInteger(3);
    dm_->CdsPedidos.FieldByName("NUMSERIEECF").SetAsString("BE0101SC55500000123");
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, dm_->CdsPedidos));
    const auto pedido = dm_->CdsPedidos.FieldByName("ID").AsInteger();

    dm_->CdsPedidoFP.Append();
    const auto id = Pag("ID").AsInteger();
    EXPECT_GT(id, 0);
    EXPECT_EQ(Pag("IDPEDIDO").AsInteger(), pedido);
    for (const char* n : {"VALOR", "TROCO", "DESCONTO"}) {
        EXPECT_FALSE(Pag(n).IsNull()) << n;
        EXPECT_EQ(Pag(n).AsFloat(), 0.0) << n;
    }
    EXPECT_EQ(Pag("CONFIRMADO").AsString(), "N");
    EXPECT_EQ(Pag("VINCULAR").AsString(), "N");

    Pag("ID_FORMAPAG_CUPOM").SetAsInteger(1);
    Pag("TIPO_DOCUMENTO").SetAsInteger(0);
    Pag("VALOR").SetAsFloat(50);
    Pag("TROCO").SetAsFloat(7.5);
    Pag("DESCRICAO").SetAsString("DINHEIRO EM ESPECIE NO CAIXA");
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, dm_->CdsPedidoFP));
    EXPECT_TRUE(boxes_.Calls().empty());
    // Cut to 20 characters; the 20th is the blank after ESPECIE, and it is not trimmed.
    EXPECT_EQ(db::ValueToText(Gravado("DESCRICAO", id)), "DINHEIRO EM ESPECIE ");
    EXPECT_EQ(db::ValueToDouble(Gravado("VALOR", id)), 50.0);
    EXPECT_EQ(db::ValueToDouble(Gravado("TROCO", id)), 7.5);
    EXPECT_EQ(db::ValueToInt(Gravado("COO", id)), 12);
    EXPECT_EQ(db::ValueToInt(Gravado("CCF", id)), 7);
    EXPECT_EQ(db::ValueToInt(Gravado("GNF", id)), 3);
    EXPECT_EQ(db::ValueToText(Gravado("NUMSERIEECF", id)), "BE0101SC55500000123");
    EXPECT_EQ(db::ValueToText(Gravado("MD5REGISTRO", id)),
              DigestoManual(*connection_, "PEDIDO_FORMAPAG", id));

    // A later change of the header's counters reaches the row at its next save only.
    dm_->CdsPedidos.Edit();
    dm_->CdsPedidos.FieldByName("COO").SetAsInteger(13);
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, dm_->CdsPedidos));
    EXPECT_EQ(db::ValueToInt(Gravado("COO", id)), 12);
    // Edit with no field change still runs the rules on save, and they copy the header's current
    // COO, 13.
    dm_->CdsPedidoFP.Edit();
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, dm_->CdsPedidoFP));
    EXPECT_EQ(db::ValueToInt(Gravado("COO", id)), 13);
}

// With the header set empty, IDPEDIDO and COO are stored as 0, not null.
TEST_F(Pagamento, ARowAppendedWithoutAHeaderBelongsToSaleZero) {
    dm_->CdsPedidoFP.Append();
    Pag("ID_FORMAPAG_CUPOM").SetAsInteger(1);
    const auto id = Pag("ID").AsInteger();
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, dm_->CdsPedidoFP));
    EXPECT_EQ(db::ValueToInt(Gravado("IDPEDIDO", id)), 0);
    EXPECT_EQ(db::ValueToInt(Gravado("COO", id)), 0);
}

TEST_F(Pagamento, RequiredColumnsAreCheckedAfterTheRulesNullAndEmptyAlike) {
    struct Caso {
        const char* coluna;
        db::Value valor;
    };
    // A null and an empty string both count as missing for VINCULAR.
    const Caso casos[] = {
        {"ID_FORMAPAG_CUPOM", db::Value{}},
        {"VINCULAR", db::Value{}},
        {"VINCULAR", std::string()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.coluna);
        boxes_.ClearCalls();
        dm_->CdsPedidoFP.Append();
        const auto id = Pag("ID").AsInteger();
        // Set first so that in the VINCULAR cases only the column under test is missing; in the
        // first case SetValue then clears it again.
        Pag("ID_FORMAPAG_CUPOM").SetAsInteger(1);
        Pag(c.coluna).SetValue(c.valor);
        EXPECT_FALSE(db::GravaAlteracoes(ctx_, dm_->CdsPedidoFP));
        // The rules ran first: the digest was stamped before the check refused the row.
        EXPECT_FALSE(Pag("MD5REGISTRO").IsNull());
        const auto mensagens = boxes_.Texts(Kind::Message);
        // Exactly one message, and it must name the refused column.
        ASSERT_EQ(mensagens.size(), 1u);
        EXPECT_NE(mensagens[0].find(c.coluna), std::string::npos) << mensagens[0];
        EXPECT_EQ(db::ValueToInt(Consulta("select count(*) from pedido_formapag where id = ?", {id})), 0);
        // Drops the refused row so the next case starts with a fresh append.
        dm_->CdsPedidoFP.Cancel();
    }
}

}  // namespace
