// The sale header's rules on a real database: defaults and numbering, the
// refusals, the classification's data, pre-sale and DAV numbers, the stamp.
#include <gtest/gtest.h>

#include "data/recordset/GravaAlteracoes.h"
#include "data/util/Library.h"
#include "platform/core/NumberFormat.h"
#include "tests/records/zarvell/DigestoManual.h"
#include "tests/records/zarvell/ZarvellFixture.h"

namespace {

using Kind = ui::ScriptedUserInterface::Kind;

// Strips trailing spaces only. On an all-space or empty string, find_last_not_of returns npos,
// npos + 1 wraps to 0, and erase(0) empties the text. For example, "   " becomes "". This lets a
// cleared NUMPV or NUMDAV compare equal to "" however the column pads it.
std::string Aparado(std::string texto) {
    texto.erase(texto.find_last_not_of(' ') + 1);
    return texto;
}

class RegrasPedido : public ZarvellTest {
  protected:
    // The base opens the connection first, because CriaEmpresaPadrao writes through it. Company 1,
    // its config and its classifications then stay in the database for every test of the suite.
    static void SetUpTestSuite() {
        ZarvellTest::SetUpTestSuite();
        CriaEmpresaPadrao();
    }
    // The tests with automatic numbering expect the header number to come from its id while
    // NUMPED_SEQ is "S". Opening header 0 is expected to return false, and each test then appends
    // to CdsPedidos.
    void SetUp() override {
        ZarvellTest::SetUp();
        dm_->NUMPED_SEQ = "S";
        ASSERT_TRUE(dm_->Dados_Empresa());
        ASSERT_TRUE(dm_->Dados_Pedido(0, 0) == false);
    }

    db::TClientDataSet& Pedidos() { return dm_->CdsPedidos; }
    db::TField& Campo(const char* nome) { return dm_->CdsPedidos.FieldByName(nome); }
    int Id() { return static_cast<int>(Campo("ID").AsInteger()); }
    // The column name is spliced into the SQL text and only the id is bound. With no matching row,
    // Consulta gives an empty Value.
    static db::Value Gravado(const char* coluna, int id) {
        return Consulta(std::string("select ") + coluna + " from pedido where id = ?", {std::int64_t{id}});
    }
    static std::string Texto(const char* coluna, int id) { return db::ValueToText(Gravado(coluna, id)); }
    // 0 means a refused save wrote nothing; 1 means the header was stored.
    static std::int64_t Contagem(int id) {
        return db::ValueToInt(Consulta("select count(*) from pedido where id = ?", {std::int64_t{id}}));
    }
};

// Append alone fills company 1's config defaults and the fixture clock's date and time. It also
// pads the id to ten digits, so id 7 gives "0000000007".
TEST_F(RegrasPedido, ANewHeaderTakesItsDefaultsAndIsNumberedFromItsId) {
    dm_->sNumItem = 5;
    Pedidos().Append();
    const int id = Id();
    EXPECT_GT(id, 0);
    EXPECT_EQ(Campo("PEDIDO_NUM").AsString(), util::CompletaZeros(std::to_string(id), 10));
    EXPECT_EQ(Campo("PEDIDO_NUM").AsString().size(), 10u);
    EXPECT_EQ(Campo("DATA_PEDIDO").AsDateTime(), rtl::EncodeDate(2026, 12, 31));
    // The time part is a fraction of a day held in a double, so it is compared with a tolerance.
    EXPECT_NEAR(Campo("HORA_PEDIDO").AsDateTime(), rtl::EncodeTime(23, 59, 59, 999), 1e-9);
    EXPECT_EQ(Campo("IDEMPRESA").AsInteger(), 1);
    EXPECT_EQ(Campo("TIPODOC").AsInteger(), 4);
    EXPECT_EQ(Campo("IDCLIENTE").AsInteger(), 1);
    EXPECT_EQ(Campo("ID_VENDEDOR").AsInteger(), 2);
    EXPECT_EQ(Campo("ID_CLASSIFICACAO").AsInteger(), 10);
    EXPECT_EQ(Campo("ID_FORMAPAG").AsInteger(), 3);
    // Every flag starts as "N".
    for (const char* n :
         {"CONFIRMADA", "ENTREGUE", "CANCELADO", "DAV", "ABASTECIMENTO", "DEVOLUCAO", "NOTAMANUAL"})
        EXPECT_EQ(Campo(n).AsString(), "N") << n;
    // Every amount and counter starts as 0 rather than null.
    for (const char* n :
         {"VALOR", "VALOR_REAL", "DESCONTO", "ACRESCIMO", "OUTRAS_DESPESAS", "VALOR_TOTAL", "MARGEM_VENDA",
          "VALOR_CARGA_TRIB", "DAV_IMPRESSO", "ID_MESA", "CER", "STATUS_ABASTEC", "COO", "CCF", "GNF"}) {
        EXPECT_FALSE(Campo(n).IsNull()) << n;
        EXPECT_EQ(Campo(n).AsFloat(), 0.0) << n;
    }
    // Seeding sNumItem with 5 shows that Append resets the item counter.
    EXPECT_EQ(dm_->sNumItem, 0);
    EXPECT_TRUE(boxes_.Calls().empty());  // no prompt for the number

    // Saving copies NATOP and MODELO from classification 10. The model "59" reads back padded to
    // three characters.
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, Pedidos()));
    EXPECT_EQ(Texto("PEDIDO_NUM", id), util::CompletaZeros(std::to_string(id), 10));
    EXPECT_EQ(Texto("NATOP", id), "VENDA A CONSUMIDOR");
    EXPECT_EQ(Texto("MODELO", id), "59 ");
    EXPECT_EQ(db::ValueToInt(Gravado("TIPO_PEDIDO", id)), 0);
    EXPECT_EQ(Texto("SINCRONIZADO", id), "N");
}

// Company 7 gets a closing row for Agora's month and year (12/2026). Append then throws EAbort
// after one warning, and the dataset stays in browse mode with no record. Saving afterwards writes
// nothing and still returns true. The final delete removes every closing row.
TEST_F(RegrasPedido, AClosedMonthRefusesANewHeaderAndLeavesNoRow) {
    ctx_.idEmpresa = 7;  // a company of its own, so the closing touches no other test
    Executa("insert into fechamento_est (id, mes, ano, idempresa) values (1, ?, ?, 7)",
            {rtl::FormatDateTime("mm", Agora()), rtl::FormatDateTime("yyyy", Agora())});
    EXPECT_THROW(Pedidos().Append(), db::EAbort);
    EXPECT_EQ(Avisos(),
              std::vector<std::string>{"Não é permitido movimentação de pedidos para o mes fechado!!!"});
    EXPECT_EQ(Pedidos().State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(Pedidos().RecordCount(), 0);
    EXPECT_TRUE(db::GravaAlteracoes(ctx_, Pedidos()));
    EXPECT_EQ(db::ValueToInt(Consulta("select count(*) from pedido where idempresa = 7")), 0);
    Executa("delete from fechamento_est");
}

// One save case: the column and value set after the classification, and the warning expected. A
// null warning means the save must succeed.
struct Recusa {
    const char* caso;
    const char* coluna;
    db::Value valor;
    int classificacao;
    const char* aviso;  // nullptr: accepted
};

// The boundaries: -0.01 is refused but 0.0 is accepted, so only values below zero fail. Customer 1
// is refused for a DAV of type 3 (classification 30) but allowed for type 4 (40). Type 3 is
// accepted with customer 8.
TEST_F(RegrasPedido, TheSaveRefusesNegativeValuesAMissingCustomerAndADavForTheDefaultCustomer) {
    const Recusa casos[] = {
        {"desconto negativo", "DESCONTO", -0.01, 10, "Não é permitido valores negativos!!!"},
        {"acrescimo negativo", "ACRESCIMO", -1.0, 10, "Não é permitido valores negativos!!!"},
        {"valor negativo", "VALOR", -5.0, 10, "Não é permitido valores negativos!!!"},
        {"valor zero", "VALOR", 0.0, 10, nullptr},
        {"cliente negativo", "IDCLIENTE", std::int64_t{-1}, 10, "É necessário informar o cliente!!!"},
        // The rule runs before the required-column check, so its box is the one shown.
        {"cliente vazio", "IDCLIENTE", db::Value{}, 10, "É necessário informar o cliente!!!"},
        {"DAV tipo 3 com cliente padrao", "IDCLIENTE", std::int64_t{1}, 30,
         "Não é permitido DAV com cliente padrão!!!"},
        {"DAV tipo 4 com cliente padrao", "IDCLIENTE", std::int64_t{1}, 40, nullptr},
        {"DAV tipo 3 com outro cliente", "IDCLIENTE", std::int64_t{8}, 30, nullptr},
    };
    for (const Recusa& c : casos) {
        SCOPED_TRACE(c.caso);
        // Clearing the recorded boxes makes Avisos and Calls see only this case.
        boxes_.ClearCalls();
        // The dataset is reopened empty before each case, so the appends start from the same
        // state.
        ASSERT_FALSE(dm_->Dados_Pedido(0, 0));
        Pedidos().Append();
        const int id = Id();
        Campo("ID_CLASSIFICACAO").SetAsInteger(c.classificacao);
        Campo(c.coluna).SetValue(c.valor);
        const bool gravou = db::GravaAlteracoes(ctx_, Pedidos());
        if (c.aviso) {
            EXPECT_FALSE(gravou);
            EXPECT_EQ(Avisos(), std::vector<std::string>{c.aviso});
            // A refused save shows its warning and then one message box, "Operação abortada".
            EXPECT_EQ(boxes_.Texts(Kind::Message), std::vector<std::string>{"Operação abortada"});
            EXPECT_EQ(Pedidos().State(), db::TDataSetState::dsInsert);
            EXPECT_EQ(Contagem(id), 0);
            // A refused save leaves the row in dsInsert, so Cancel discards it before the next
            // case.
            Pedidos().Cancel();
        } else {
            EXPECT_TRUE(gravou);
            EXPECT_TRUE(boxes_.Calls().empty());
            EXPECT_EQ(Contagem(id), 1);
        }
    }
}

// Classification 50 copies its NATOP, model "55" and return flag "S". Classification 999 has no
// row, so NATOP falls back to "VENDA DE MERCADORIAS" over the typed "IMPORTADA". The hand-set
// MODELO and TIPO_PEDIDO are kept, and DEVOLUCAO stays "N".
TEST_F(RegrasPedido, TheClassificationIsCopiedAndAMissingOneFallsBackToPlainSale) {
    Pedidos().Append();
    const int devolucao = Id();
    Campo("ID_CLASSIFICACAO").SetAsInteger(50);
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, Pedidos()));
    EXPECT_EQ(Texto("NATOP", devolucao), "DEVOLUCAO DE VENDA");
    EXPECT_EQ(Texto("MODELO", devolucao), "55 ");
    EXPECT_EQ(Texto("DEVOLUCAO", devolucao), "S");

    Pedidos().Append();
    const int semClasse = Id();
    Campo("ID_CLASSIFICACAO").SetAsInteger(999);
    Campo("MODELO").SetAsString("65");
    Campo("TIPO_PEDIDO").SetAsInteger(6);
    Campo("NATOP").SetAsString("IMPORTADA");
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, Pedidos()));
    EXPECT_EQ(Texto("NATOP", semClasse), "VENDA DE MERCADORIAS");
    EXPECT_EQ(Texto("MODELO", semClasse), "65 ");
    EXPECT_EQ(db::ValueToInt(Gravado("TIPO_PEDIDO", semClasse)), 6);
    EXPECT_EQ(Texto("DEVOLUCAO", semClasse), "N");
}

TEST_F(RegrasPedido, PreSaleAndDavNumbersAreDrawnOnceAndDroppedOnReclassification) {
    // gen_id with step 0 reads the generator's current value without advancing it, so adding 1
    // predicts the next number drawn.
    const auto proximo = [](const char* gerador) {
        return db::ValueToInt(Consulta(std::string("select gen_id(") + gerador + ", 0) from rdb$database")) +
               1;
    };
    Pedidos().Append();
    const int id = Id();
    // Classification 20 is the pre-sale (type 2), which draws a NUMPV on its first save.
    Campo("ID_CLASSIFICACAO").SetAsInteger(20);
    const auto numPV = util::CompletaZeros(std::to_string(proximo("NUMPV_ID")), 10);
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, Pedidos()));
    EXPECT_EQ(Texto("NUMPV", id), numPV);
    Pedidos().Edit();
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, Pedidos()));
    EXPECT_EQ(Texto("NUMPV", id), numPV);
    // If the second save had drawn again, the generator would stand at numPV + 1 and this
    // comparison would differ by one.
    EXPECT_EQ(util::CompletaZeros(std::to_string(proximo("NUMPV_ID") - 1), 10), numPV);  // drawn once

    // Confirmed: its number stays whatever its classification.
    Pedidos().Edit();
    // A confirmed header keeps its NUMPV even when reclassified as a plain sale.
    Campo("CONFIRMADA").SetAsString("S");
    Campo("ID_CLASSIFICACAO").SetAsInteger(10);
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, Pedidos()));
    EXPECT_EQ(Texto("NUMPV", id), numPV);

    // Open again and re-classified as a plain sale: the number goes.
    Pedidos().Edit();
    // Once it is no longer confirmed, the plain classification clears NUMPV on save.
    Campo("CONFIRMADA").SetAsString("N");
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, Pedidos()));
    EXPECT_EQ(Aparado(Texto("NUMPV", id)), "");

    // A DAV of type 3 (other customer) takes a DAV number once; a plain sale drops it.
    Pedidos().Edit();
    // Type 3 with a customer other than 1 sets DAV to "S" and draws a NUMDAV. Moving to type 4
    // keeps it, and going back to plain sale sets DAV to "N" and blanks it.
    Campo("ID_CLASSIFICACAO").SetAsInteger(30);
    Campo("IDCLIENTE").SetAsInteger(8);
    const auto numDAV = util::CompletaZeros(std::to_string(proximo("NUMDAV_ID")), 10);
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, Pedidos()));
    EXPECT_EQ(Texto("DAV", id), "S");
    EXPECT_EQ(Texto("NUMDAV", id), numDAV);
    Pedidos().Edit();
    Campo("ID_CLASSIFICACAO").SetAsInteger(40);
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, Pedidos()));
    EXPECT_EQ(Texto("NUMDAV", id), numDAV);
    Pedidos().Edit();
    Campo("ID_CLASSIFICACAO").SetAsInteger(10);
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, Pedidos()));
    EXPECT_EQ(Texto("DAV", id), "N");
    EXPECT_EQ(Aparado(Texto("NUMDAV", id)), "");
}

// The stored digest must equal DigestoManual's digest of the stored row, both on insert and on a
// later save.
TEST_F(RegrasPedido, EverySaveMarksTheHeaderUnsynchronisedAndStampsItsDigest) {
    Pedidos().Append();
    const int id = Id();
    Campo("CLIENTE").SetAsString("CLIENTE DE TESTE");
    Campo("VALOR").SetAsFloat(18.5);
    Campo("HORA_PEDIDO").SetAsDateTime(rtl::EncodeTime(14, 3, 22));
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, Pedidos()));
    EXPECT_EQ(Texto("MD5REGISTRO", id), DigestoManual(*connection_, "PEDIDO", id));

    // The update bypasses the dataset, and the reload makes the edit start from the stored 'S'.
    // Saving with no field changed must still reset it to "N" and refresh the digest.
    Executa("update pedido set sincronizado = 'S' where id = ?", {std::int64_t{id}});
    ASSERT_TRUE(dm_->Dados_Pedido(id, 0));
    Pedidos().Edit();
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, Pedidos()));
    EXPECT_EQ(Texto("SINCRONIZADO", id), "N");
    EXPECT_EQ(Texto("MD5REGISTRO", id), DigestoManual(*connection_, "PEDIDO", id));
}

// With NUMPED_SEQ "N", Append prompts for the number. The typed "42" clashes with the stored
// "000042", giving a warning and a second prompt. Then " 43 " is trimmed and padded to six digits
// as "000043". That makes three boxes: prompt, warning, prompt.
TEST_F(RegrasPedido, TheOperatorNumbersTheHeaderWhenNumbersAreNotAutomatic) {
    dm_->NUMPED_SEQ = "N";
    Executa(
        "insert into pedido (id, pedido_num, idcliente, id_vendedor, id_classificacao, idempresa)"
        " values (900000, '000042', 1, 1, 10, 1)");
    boxes_.QueueInput(std::string("42"));    // taken
    boxes_.QueueInput(std::string(" 43 "));  // free
    Pedidos().Append();
    EXPECT_EQ(Campo("PEDIDO_NUM").AsString(), "000043");
    EXPECT_EQ(Avisos(), std::vector<std::string>{"Pedido já cadastrado no aplicativo. verifique!!!"});
    const auto& calls = boxes_.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].title, "Número do Pedido");
    EXPECT_EQ(calls[0].text, "Informe o Numero do Pedido");
    const int id = Id();
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, Pedidos()));  // the typed number is saved with the header
    EXPECT_EQ(Texto("PEDIDO_NUM", id), "000043");

    // Cancelled without a number: one warning, and the header is created all the same.
    boxes_.ClearCalls();
    // With no queued input the prompt gives nothing back. Append still creates the row with an
    // empty number after one warning, and Cancel discards it.
    Pedidos().Append();
    EXPECT_TRUE(Campo("PEDIDO_NUM").AsString().empty());
    EXPECT_EQ(Avisos(),
              std::vector<std::string>{"Será necessário informar o número do pedido para inserir dados!!!"});
    Pedidos().Cancel();
}

}  // namespace
