// The import of hand-off files into the demo database: what is stored, what
// happens to the file, and the failures that must leave nothing behind.
#include <gtest/gtest.h>

#include "data/firebird/Value.h"
#include "platform/core/DateTime.h"
#include "tests/issuing/importacao/ImportacaoFixture.h"
#include "tests/support/LinhasPedido.h"

namespace {

using Kind = ui::ScriptedUserInterface::Kind;
using teste::LinhaI;
using teste::LinhaN;
using teste::LinhaP;

class Importacao : public ImportacaoTest {
  protected:
    // Rows of the three tables, whatever sale they belong to.
    std::vector<std::int64_t> TodasAsLinhas() {
        std::vector<std::int64_t> n;
        for (const char* tabela : {"pedido", "pedido_itens", "pedido_formapag"})
            n.push_back(
                db::ValueToInt(Linhas(std::string("select count(*) from ") + tabela).rows.at(0).at(0)));
        return n;
    }
};

// A full sale: one header, two items and one payment. The accented text is written as UTF-8, the
// fixture stores the file in Windows-1252, and the stored text must read back as the same UTF-8.
TEST_F(Importacao, AFileBecomesHeaderItemsAndPaymentsAndIsDeleted) {
    const auto arquivo =
        Arquivo("venda.txt", {LinhaN({{4, "IMP-1"},
                                      {7, "36.89"},
                                      {11, "36.89"},
                                      {19, "JOSÉ CONCEIÇÃO"},
                                      {20, "123.456.789-09"},
                                      {21, "ISENTO"}}),
                              LinhaI({{4, "ARROZ BRANCO TIPO 1 5KG"}, {12, "060"}}),
                              LinhaI({{3, "2"}, {4, "FEIJÃO CARIOCA"}, {7, "8.99"}, {10, "8.99"}, {11, ""}}),
                              LinhaP({{3, "40,00"}, {4, "3.11"}, {5, "0"}, {6, "DINHEIRO"}, {7, "N"}})});
    // On success the file is deleted and no box is shown; any warning or message here would mean a
    // rule fired on a valid sale.
    ASSERT_TRUE(Importa(arquivo));
    EXPECT_FALSE(std::filesystem::exists(arquivo));
    EXPECT_TRUE(boxes_.Calls().empty());

    // The checks below index this row by position, so the column order is part of the test: h[4]
    // to h[8] are the amounts, h[9] to h[18] the delivery and customer texts, and h[19] to h[27]
    // the rest in select order.
    const db::RowSet cab = Linhas(
        "select id, numdav, data_pedido, hora_pedido, valor, desconto, acrescimo, outras_despesas, "
        "valor_total,"
        " end_entrega, num_end_entrega, compl_end_entrega, bairro_end_entrega, cid_end_entrega, "
        "uf_end_entrega,"
        " cep_end_entrega, cliente, cnpjcpf, inscest, valor_frete, valor_seguro, valor_outros, tipo_frete,"
        " confirmada, entregue, caixa, data_entrega, idempresa from pedido where numdav = 'IMP-1'");
    ASSERT_EQ(cab.rows.size(), 1u);
    const auto& h = cab.rows[0];
    // The import leaves the module's CdsPedidos on the sale it stored, so its ID is the new
    // header's id.
    EXPECT_EQ(db::ValueToInt(h[0]), dm_->CdsPedidos.FieldByName("ID").AsInteger());
    // The sale date is not the fixture clock's day, while data_entrega at h[26] is that day, 30
    // November 2026.
    EXPECT_DOUBLE_EQ(db::ValueToDouble(h[2]), rtl::EncodeDate(2026, 12, 13));
    // TimeOf drops the day part. A time is a fraction of a day held in a double (10:30 is 0.4375),
    // hence the tolerance.
    EXPECT_NEAR(rtl::TimeOf(db::ValueToDouble(h[3])), rtl::EncodeTime(10, 30, 0), 1e-9);
    // In select order these are valor, desconto, acrescimo, outras_despesas and valor_total; with
    // no discount or addition, the total equals the 36.89 value.
    const double esperados[] = {36.89, 0, 0, 0, 36.89};
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(db::ValueToDouble(h[4 + i]), esperados[i]) << i;
    // Delivery address, customer name, document and state registration in select order; the
    // accented name checks the Windows-1252 round trip.
    const char* textos[] = {"RUA DAS FLORES", "120",   "APTO 5",   "CENTRO",
                            "SAO PAULO",      "SP",    "01001000", "JOSÉ CONCEIÇÃO",
                            "123.456.789-09", "ISENTO"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(db::ValueToText(h[9 + i]), textos[i]) << i;
    EXPECT_DOUBLE_EQ(db::ValueToDouble(h[19]), 1.5);
    EXPECT_DOUBLE_EQ(db::ValueToDouble(h[20]), 0.25);
    EXPECT_DOUBLE_EQ(db::ValueToDouble(h[21]), 0.75);
    // Freight type and the confirmed and delivered flags are not among the fields the test sets.
    EXPECT_EQ(db::ValueToInt(h[22]), 1);
    EXPECT_EQ(db::ValueToText(h[23]), "S");
    EXPECT_EQ(db::ValueToText(h[24]), "S");
    // caixa is the fixture's terminal, and idempresa is the context's company 1.
    EXPECT_EQ(db::ValueToText(h[25]), "001");
    EXPECT_DOUBLE_EQ(db::ValueToDouble(h[26]), rtl::EncodeDate(2026, 11, 30));
    EXPECT_EQ(db::ValueToInt(h[27]), 1);

    const db::RowSet itens = Linhas(
        "select idpedido, num_item, idproduto, descricao, quantidade, valor, unidade, ean13, cst, cfop"
        " from pedido_itens where idpedido = ? order by num_item",
        {h[0]});
    ASSERT_EQ(itens.rows.size(), 2u);
    // Items are numbered 1 and 2 in file order within the sale; field 3 of the second line chose
    // product 2.
    EXPECT_EQ(db::ValueToInt(itens.rows[0][1]), 1);
    EXPECT_EQ(db::ValueToInt(itens.rows[1][1]), 2);
    EXPECT_EQ(db::ValueToInt(itens.rows[1][2]), 2);
    EXPECT_EQ(db::ValueToText(itens.rows[1][3]), "FEIJÃO CARIOCA");
    // The quantity is 1 though the line sets none, and the price 8.99 comes from field 7.
    EXPECT_DOUBLE_EQ(db::ValueToDouble(itens.rows[1][4]), 1);
    EXPECT_DOUBLE_EQ(db::ValueToDouble(itens.rows[1][5]), 8.99);
    // The unit keeps a trailing blank, and the comparison is exact.
    EXPECT_EQ(db::ValueToText(itens.rows[1][6]), "UN ");
    // EAN, CST and CFOP of the first item; its field 12 set the CST to 060.
    EXPECT_EQ(db::ValueToText(itens.rows[0][7]), "7896543210012");
    EXPECT_EQ(db::ValueToText(itens.rows[0][8]), "060");
    EXPECT_EQ(db::ValueToText(itens.rows[0][9]), "5102");

    // The payment was written as 40,00 with a comma and must be stored as 40. The change 3.11 from
    // field 4 is 40.00 minus the 36.89 total.
    const db::RowSet fp = Linhas(
        "select valor, troco, tipo_documento, descricao, vincular, id_formapag_cupom from pedido_formapag"
        " where idpedido = ?",
        {h[0]});
    ASSERT_EQ(fp.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(db::ValueToDouble(fp.rows[0][0]), 40);
    EXPECT_DOUBLE_EQ(db::ValueToDouble(fp.rows[0][1]), 3.11);
    EXPECT_EQ(db::ValueToInt(fp.rows[0][2]), 0);
    EXPECT_EQ(db::ValueToText(fp.rows[0][3]), "DINHEIRO");
    EXPECT_EQ(db::ValueToText(fp.rows[0][4]), "N");
    EXPECT_EQ(db::ValueToInt(fp.rows[0][5]), 1);
}

// A sale number repeated in the same company: the second import returns false yet still deletes
// its file, and one warning names the number. The first sale keeps its one header and one item.
TEST_F(Importacao, TheSameSaleNumberAgainIsWarnedAndTheFileDeleted) {
    ASSERT_TRUE(Importa(Arquivo("a.txt", {LinhaN({{4, "DUP-1"}}), LinhaI(), LinhaP()})));
    const auto repetido = Arquivo("b.txt", {LinhaN({{4, "DUP-1"}}), LinhaI(), LinhaP()});
    EXPECT_FALSE(Importa(repetido));
    EXPECT_FALSE(std::filesystem::exists(repetido));
    EXPECT_EQ(Caixas(Kind::Warning),
              std::vector<std::string>{"O pedido número: DUP-1, já foi importado anteriormente. Verifique!"});
    EXPECT_EQ(Cabecalhos("DUP-1"), 1);
    EXPECT_EQ(Itens("DUP-1"), 1);
}

// The duplicate check is per company: once the first copy is moved to company 2, the same number
// goes in again for company 1.
TEST_F(Importacao, TheSaleNumberOfAnotherCompanyIsNoDuplicate) {
    ASSERT_TRUE(Importa(Arquivo("a.txt", {LinhaN({{4, "OUTRA-1"}}), LinhaI()})));
    connection_->Execute("update pedido set idempresa = 2 where numdav = 'OUTRA-1'");
    EXPECT_TRUE(Importa(Arquivo("b.txt", {LinhaN({{4, "OUTRA-1"}}), LinhaI()})));
    // True now because the second import stored a copy under company 1.
    EXPECT_TRUE(importacao_->VerificaExistenciaDAV("OUTRA-1"));
    // A quote in the number is matched as plain text, so this string finds no sale instead of
    // widening the query.
    EXPECT_FALSE(importacao_->VerificaExistenciaDAV("OUTRA-1' or '1'='1"));
}

// Field 3 of the header names a terminal. On terminal 001, 000 goes in; 7 matches 007 as a number;
// 002 on terminal 001 is not imported.
TEST_F(Importacao, TerminalsOfTheHeader) {
    struct Caso {
        const char* campo;
        const char* caixa;
        bool importa;
    } casos[] = {{"000", "001", true}, {"7", "007", true}, {"002", "001", false}};
    int n = 0;
    for (const Caso& c : casos) {
        // The stored caixa is the current terminal, not the field's text, so the 000 sale is
        // stored as 001.
        pafecf_->gCaixa = c.caixa;
        const std::string numero = "TERM-" + std::to_string(++n);
        const auto arquivo = Arquivo(numero + ".txt", {LinhaN({{3, c.campo}, {4, numero}}), LinhaI()});
        EXPECT_EQ(Importa(arquivo), c.importa) << c.campo;
        // A file for another terminal stays in the folder; an imported one is deleted.
        EXPECT_EQ(std::filesystem::exists(arquivo), !c.importa) << c.campo;
        EXPECT_EQ(Cabecalhos(numero), c.importa ? 1 : 0) << c.campo;
        if (c.importa) {
            EXPECT_EQ(
                db::ValueToText(Linhas("select caixa from pedido where numdav = ?", {numero}).rows[0][0]),
                c.caixa);
        }
    }
    // Skipping another terminal's file shows no box either.
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(Importacao, LowerCaseRecordTypesAndLinesBeforeTheHeader) {
    std::string n = LinhaN({{4, "MIN-1"}}), i = LinhaI({{5, "2"}}), p = LinhaP();
    // Index 1 holds the record-type letter of each built line.
    n[1] = 'n';
    i[1] = 'i';
    p[1] = 'p';
    // Dropping the first character moves the letter off index 1. This line is then no header, so
    // the item after it also has no sale.
    const std::string semBarra = LinhaN({{4, "SEMBARRA"}}).substr(1);
    ASSERT_TRUE(
        Importa(Arquivo("min.txt", {LinhaI({{5, "9"}}), LinhaP({{3, "99"}}), semBarra, LinhaI(), n, i, p})));
    EXPECT_EQ(Cabecalhos("SEMBARRA"), 0);
    EXPECT_EQ(Itens("MIN-1"), 1);
    EXPECT_EQ(Pagamentos("MIN-1"), 1);
    // The one item stored is the quantity-2 one, so neither the quantity-9 line nor the item after
    // the altered header was kept.
    EXPECT_DOUBLE_EQ(db::ValueToDouble(Linhas("select i.quantidade from pedido_itens i join pedido p on"
                                              " p.id = i.idpedido where p.numdav = 'MIN-1'")
                                           .rows.at(0)
                                           .at(0)),
                     2);
}

// A decimal point and a decimal comma must store the same number, in the header's field 8 and in
// an item's field 7.
TEST_F(Importacao, PointAndCommaStoreTheSameNumber) {
    ASSERT_TRUE(Importa(Arquivo("ponto.txt", {LinhaN({{4, "PONTO"}, {8, "1.25"}}), LinhaI({{7, "27.95"}})})));
    ASSERT_TRUE(
        Importa(Arquivo("virgula.txt", {LinhaN({{4, "VIRGULA"}, {8, "1,25"}}), LinhaI({{7, "27,95"}})})));
    const db::RowSet r = Linhas(
        "select p.desconto, i.valor from pedido p join pedido_itens i on i.idpedido = p.id"
        " where p.numdav in ('PONTO', 'VIRGULA')");
    ASSERT_EQ(r.rows.size(), 2u);
    // The two rows compare equal as wholes, so their unspecified order does not matter.
    EXPECT_EQ(r.rows[0], r.rows[1]);
    EXPECT_DOUBLE_EQ(db::ValueToDouble(r.rows[0][0]), 1.25);
}

// An item with an empty field 7 fails the whole file: no row of any table is added and the file
// stays in txt. The conversion error comes as a message, not a warning.
TEST_F(Importacao, AnEmptyAmountStoresNothingAndLeavesTheFile) {
    const auto antes = TodasAsLinhas();
    const auto arquivo =
        Arquivo("vazio.txt", {LinhaN({{4, "VAZIO-1"}}), LinhaI(), LinhaI({{7, ""}}), LinhaP()});
    EXPECT_FALSE(Importa(arquivo));
    EXPECT_TRUE(std::filesystem::exists(arquivo));
    EXPECT_EQ(TodasAsLinhas(), antes);
    EXPECT_EQ(Caixas(Kind::Message), std::vector<std::string>{"'' não é um valor de ponto flutuante válido"});
}

// A second header closes the first sale; the items that follow belong to the second, which has no
// payment.
TEST_F(Importacao, ASecondHeaderStartsASecondSale) {
    ASSERT_TRUE(Importa(Arquivo("duas.txt", {LinhaN({{4, "PRIM"}}), LinhaI(), LinhaP(), LinhaN({{4, "SEG"}}),
                                             LinhaI({{3, "3"}}), LinhaI({{3, "4"}})})));
    EXPECT_EQ(Itens("PRIM"), 1);
    EXPECT_EQ(Pagamentos("PRIM"), 1);
    EXPECT_EQ(Itens("SEG"), 2);
    EXPECT_EQ(Pagamentos("SEG"), 0);
    // The module's dataset is left on the last sale stored.
    EXPECT_EQ(dm_->CdsPedidos.FieldByName("NUMDAV").AsString(), "SEG");
    // Item numbers start again at 1 for each sale, so SEG's two items end at 2, not 3.
    EXPECT_EQ(db::ValueToInt(Linhas("select max(i.num_item) from pedido_itens i join pedido p on"
                                    " p.id = i.idpedido where p.numdav = 'SEG'")
                                 .rows.at(0)
                                 .at(0)),
              2);
}

// A second header whose number is already stored: the file's first sale stays, the import reports
// success and deletes the file, and one warning is shown. VELHA gains none of the items that
// followed.
TEST_F(Importacao, ASecondHeaderAlreadyStoredStopsTheFileAfterTheFirstSale) {
    ASSERT_TRUE(Importa(Arquivo("velha.txt", {LinhaN({{4, "VELHA"}}), LinhaI()})));
    const auto arquivo =
        Arquivo("duas.txt", {LinhaN({{4, "NOVA"}}), LinhaI(), LinhaN({{4, "VELHA"}}), LinhaI(), LinhaI()});
    EXPECT_TRUE(Importa(arquivo));
    EXPECT_FALSE(std::filesystem::exists(arquivo));
    EXPECT_EQ(Cabecalhos("NOVA"), 1);
    EXPECT_EQ(Itens("VELHA"), 1);
    EXPECT_EQ(Caixas(Kind::Warning).size(), 1u);
    // The dataset stays on NOVA, the last sale actually stored.
    EXPECT_EQ(dm_->CdsPedidos.FieldByName("NUMDAV").AsString(), "NOVA");
}

// Items the item rules refuse: nothing of the file's sales stays stored, the
// file leaves txt for txt/recusados (the same rule would refuse it every
// cycle), one box names the file, the item and the rule; the front end's
// mended file is imported whole.
TEST_F(Importacao, ARefusedItemLeavesNothingOfItsSaleAndTheFileGoesToRecusados) {
    // Each case sets fields of the second sale's second item and gives the rule text the box must
    // carry.
    struct Caso {
        const char* nome;
        teste::Campos item;
        const char* aviso;
    } casos[] = {
        {"quantidade zero", {{5, "0"}}, "Não é permitido valores negativos!!!"},
        {"sem estoque",
         {{3, "2"}, {5, "100000"}},
         "O produto não pode fica com estoque negativo. Verifique!!!"},
    };
    for (const Caso& c : casos) {
        // Cleared per case so the one-box check counts only this case's boxes.
        boxes_.ClearCalls();
        const auto antes = TodasAsLinhas();
        // PRIMEIRA is valid and comes first, yet it must leave no row, because a refusal drops the
        // whole file.
        const auto arquivo =
            Arquivo("recusa.txt", {LinhaN({{4, "PRIMEIRA"}}), LinhaI(), LinhaP(), LinhaN({{4, "RECUSA"}}),
                                   LinhaI(), LinhaI(c.item), LinhaP()});
        EXPECT_FALSE(Importa(arquivo)) << c.nome;
        EXPECT_FALSE(std::filesystem::exists(arquivo)) << c.nome;
        EXPECT_TRUE(std::filesystem::exists(arquivo.parent_path() / "recusados" / "recusa.txt")) << c.nome;
        // The moved file is removed so the next case, which reuses the name, checks a move of its
        // own.
        std::filesystem::remove(arquivo.parent_path() / "recusados" / "recusa.txt");
        EXPECT_EQ(TodasAsLinhas(), antes) << c.nome;
        EXPECT_EQ(boxes_.Calls().size(), 1u) << c.nome;
        // Item 2 is counted within RECUSA, not the file. The product is 2 when the case sets field
        // 3 to 2: "sem estoque", with two fields, reads produto 2; "quantidade zero" reads produto
        // 1.
        EXPECT_EQ(
            Caixas(Kind::Warning),
            std::vector<std::string>{"O arquivo recusa.txt foi recusado: Item 2 (produto " +
                                     std::string(c.item.size() > 1 ? "2" : "1") + "): " + c.aviso +
                                     ". Ele foi movido para txt/recusados; corrija o pedido e envie-o de "
                                     "novo."})
            << c.nome;
    }
    // Mended by the front end, the same file is imported whole.
    const auto arquivo =
        Arquivo("recusa.txt", {LinhaN({{4, "PRIMEIRA"}}), LinhaI(), LinhaP(), LinhaN({{4, "RECUSA"}}),
                               LinhaI(), LinhaI({{3, "2"}}), LinhaP()});
    // Cleared so the warning check sees only the mended file's import.
    boxes_.ClearCalls();
    EXPECT_TRUE(Importa(arquivo));
    EXPECT_TRUE(Caixas(Kind::Warning).empty());
    EXPECT_EQ(Itens("PRIMEIRA"), 1);
    EXPECT_EQ(Itens("RECUSA"), 2);
    EXPECT_EQ(Pagamentos("RECUSA"), 1);
}

// The same with the second header refused by its own rules.
TEST_F(Importacao, ARefusedHeaderLeavesNothingOfTheFile) {
    // The second header sets field 8, the field that carried the discount in the point-and-comma
    // test, to -1. Its refusal drops PRIM-H as well.
    const auto antes = TodasAsLinhas();
    const auto arquivo = Arquivo("recusa.txt", {LinhaN({{4, "PRIM-H"}}), LinhaI(), LinhaP(),
                                                LinhaN({{4, "RECUSA-H"}, {8, "-1"}}), LinhaI()});
    EXPECT_FALSE(Importa(arquivo));
    EXPECT_FALSE(std::filesystem::exists(arquivo));
    EXPECT_EQ(TodasAsLinhas(), antes);
    EXPECT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(Caixas(Kind::Warning),
              std::vector<std::string>{"O arquivo recusa.txt foi recusado: Cabeçalho do pedido RECUSA-H: Não "
                                       "é permitido valores negativos!!!. Ele foi movido para txt/recusados; "
                                       "corrija o pedido e envie-o de novo."});
    // The next file goes in whole: nothing of the refused one is left pending.
    EXPECT_TRUE(Importa(Arquivo("boa.txt", {LinhaN({{4, "BOA-H"}}), LinhaI()})));
    // Summed so one check covers both numbers: a row of either left pending and committed with
    // BOA-H would make it nonzero.
    EXPECT_EQ(Cabecalhos("RECUSA-H") + Cabecalhos("PRIM-H"), 0);
    EXPECT_EQ(Itens("BOA-H"), 1);
}

// Texts of the file reach SQL as bound values: quotes are plain characters.
TEST_F(Importacao, QuotesInTheSaleNumberAndTheStateAreData) {
    // A number with quotes is stored and found exactly as written.
    ASSERT_TRUE(Importa(Arquivo("aspas.txt", {LinhaN({{4, "1' OR '1'="}}), LinhaI()})));
    EXPECT_EQ(Cabecalhos("1' OR '1'="), 1);
    EXPECT_FALSE(Importa(Arquivo("aspas2.txt", {LinhaN({{4, "1' OR '1'="}}), LinhaI()})));
    EXPECT_EQ(
        Caixas(Kind::Warning),
        std::vector<std::string>{"O pedido número: 1' OR '1'=, já foi importado anteriormente. Verifique!"});
    // A prefix ending in a quote matches no stored number.
    EXPECT_FALSE(importacao_->VerificaExistenciaDAV("1' OR '"));

    // A plain sale of model 55 takes the rates of the delivery state.
    connection_->Execute(
        "insert into classificacao (id, descricao, tipo, tipo_movimento, modelo, devolucao, "
        "apropriar_icms_ap,"
        " natop) values (90, 'VENDA NF-E', 0, 1, '55', 'N', 'N', 'VENDA')");
    // Classification 90 becomes the company's default; Dados_Config and Dados_PedidoClassificacao
    // reload it into the module before the import.
    connection_->Execute("update config set classifica_padrao = 90 where id_empresa = 1");
    dm_->Dados_Config(1);
    dm_->Dados_PedidoClassificacao(1, 0, false);
    boxes_.ClearCalls();
    const auto antes = TodasAsLinhas();
    // Header field 17 holds the state. With a quote in it, no rate is found for the item, and the
    // box carries the item rule's text.
    const auto arquivo = Arquivo("uf.txt", {LinhaN({{4, "UF-ASPAS"}, {17, "S'"}}), LinhaI()});
    EXPECT_FALSE(Importa(arquivo));
    EXPECT_EQ(TodasAsLinhas(), antes);
    EXPECT_EQ(Caixas(Kind::Warning),
              std::vector<std::string>{"O arquivo uf.txt foi recusado: Item 1 (produto 1): É necessário "
                                       "cadastrar a aliquota do produto para o estado do cliente!!!. Ele foi "
                                       "movido para txt/recusados; corrija o pedido e envie-o de novo."});
    // With SP the same number goes in, which also shows that the refusal stored nothing.
    EXPECT_TRUE(Importa(Arquivo("uf.txt", {LinhaN({{4, "UF-ASPAS"}, {17, "SP"}}), LinhaI()})));
    // Restored because the database lives for the whole suite, and later tests would otherwise
    // import under classification 90.
    connection_->Execute("update config set classifica_padrao = 1 where id_empresa = 1");
}

// A missing path and a folder named like a hand-off file both return false without a box.
TEST_F(Importacao, AMissingFileOrAFolderIsNoSale) {
    EXPECT_FALSE(Importa(pasta_ / "nenhum.txt"));
    std::filesystem::create_directory(pasta_ / "pasta.txt");
    EXPECT_FALSE(Importa(pasta_ / "pasta.txt"));
    EXPECT_TRUE(boxes_.Calls().empty());
}

// Every sale of a file is marked to send once all of them are stored; a file that fails leaves no
// mark, as it leaves no row.
TEST_F(Importacao, TheSalesOfAFileAreMarkedToSendOnlyOnceAllAreStored) {
    // Reads a sale's stage row, step and message, by sale number.
    const auto etapas = [](const std::string& numDav) {
        return Linhas(
            "select s.etapa, s.mensagem from pedido_sat s join pedido p on p.id = s.idpedido "
            "where p.numdav = ?",
            {numDav});
    };
    const auto antes = db::ValueToInt(Linhas("select count(*) from pedido_sat").rows.at(0).at(0));
    const auto recusado = Arquivo("recusa.txt", {LinhaN({{4, "MARCA-1"}}), LinhaI(), LinhaP(),
                                                 LinhaN({{4, "MARCA-2"}}), LinhaI({{5, "0"}}), LinhaP()});
    // MARCA-2's zero quantity refuses the file, so MARCA-1 gets no stage row either, though it was
    // stored first.
    EXPECT_FALSE(Importa(recusado));
    EXPECT_EQ(db::ValueToInt(Linhas("select count(*) from pedido_sat").rows.at(0).at(0)), antes);

    // The refused file was moved to txt/recusados, which leaves the same name free for the valid
    // one.
    ASSERT_TRUE(Importa(Arquivo("recusa.txt", {LinhaN({{4, "MARCA-1"}}), LinhaI(), LinhaP(),
                                               LinhaN({{4, "MARCA-2"}}), LinhaI(), LinhaP()})));
    for (const char* numDav : {"MARCA-1", "MARCA-2"}) {
        const db::RowSet r = etapas(numDav);
        ASSERT_EQ(r.rows.size(), 1u) << numDav;
        // Each sale has exactly one stage row, at step N and with no message.
        EXPECT_EQ(db::ValueToText(r.rows[0][0]), "N") << numDav;
        EXPECT_TRUE(db::IsNull(r.rows[0][1])) << numDav;
    }
}

}  // namespace

namespace {

// The file's rows are saved inside one transaction: one commit whatever the number of items, and the
// item rules still run on every row (each item's taxes are computed and stored).
TEST_F(Importacao, AFileIsStoredWithOneCommitWhateverItsNumberOfItems) {
    // One item and then twelve: the commit count must not grow with the items.
    for (const int itens : {1, 12}) {
        SCOPED_TRACE(itens);
        const std::string numero = "UMA-" + std::to_string(itens);
        std::vector<std::string> linhas{LinhaN({{4, numero}})};
        for (int i = 0; i < itens; ++i) linhas.push_back(LinhaI());
        linhas.push_back(LinhaP());
        const auto arquivo = Arquivo(numero + ".txt", linhas);
        // Connection counters before the import; only the difference is checked.
        const db::Connection::Contagem antes = connection_->Contadores();
        ASSERT_TRUE(Importa(arquivo));
        EXPECT_EQ(connection_->Contadores().commits - antes.commits, 1u);
        // No transaction is left open after the commit.
        EXPECT_FALSE(connection_->InTransaction());
        // Every item has aliq_icms set, so the per-item tax step ran on each row inside the one
        // transaction.
        EXPECT_EQ(
            db::ValueToInt(Linhas("select count(*) from pedido_itens i join pedido p on p.id = i.idpedido "
                                  "where p.numdav = ? and i.aliq_icms is not null",
                                  {numero})
                               .rows.at(0)
                               .at(0)),
            itens);
    }
}

}  // namespace
