// The local in-memory tables and the display formats by kind of field.
#include "data/modules/InMemoryTables.h"

#include <gtest/gtest.h>

#include "data/firebird/FirebirdError.h"
#include "data/modules/FieldFormats.h"

namespace {

using db::TFieldType;

// Each factory must return an open, empty table whose fields come in exactly the listed order;
// comparing the whole name vector catches missing, extra and reordered fields alike.
TEST(InMemoryTables, AreCreatedOpenAndEmptyWithTheirFields) {
    struct Case {
        // Pointer to a factory taking no arguments, so all six factories fit one table of cases.
        std::unique_ptr<db::TClientDataSet> (*create)();
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {db::CriaTabelaAbastecimentos, {"TANQUE", "BOMBA", "BICO", "EI", "EF", "AUTO"}},
        {db::CriaTabelaBicos, {"TANQUE", "BOMBA", "BICO"}},
        {db::CriaTabelaClienteAux, {"ID", "DESCRICAO", "CNPJCPF"}},
        {db::CriaTabelaRegAuxVP, {"Registro", "Total"}},
        {db::CriaTabelaControleLinhaBloco, {"BLOCO", "QUANT"}},
        {db::CriaTabelaListaEstoque, {"IDPRODUTO", "DESCRICAO", "UNIDADE"}},
    };
    // Every case gets a new table, so one factory's result cannot affect the next.
    for (const Case& c : cases) {
        auto table = c.create();
        EXPECT_TRUE(table->Active());
        EXPECT_TRUE(table->IsEmpty());
        std::vector<std::string> names;
        for (int i = 0; i < table->FieldCount(); ++i) names.push_back(table->Field(i).FieldName());
        EXPECT_EQ(names, c.names);
    }
}

// One posted row: the BICO text "012" is cut to the field's size of two, an unset field stays
// null, and ApplyUpdates throws because the table has no provider behind it.
TEST(InMemoryTables, HoldRowsUntilEmptiedAndCutTexts) {
    auto bicos = db::CriaTabelaBicos();
    bicos->Append();
    bicos->FieldByName("TANQUE").SetAsInteger(1);
    bicos->FieldByName("BICO").SetAsString("012");
    bicos->Post();
    EXPECT_EQ(bicos->RecordCount(), 1);
    EXPECT_EQ(bicos->FieldByName("BICO").AsString(), "01");
    EXPECT_TRUE(bicos->FieldByName("BOMBA").IsNull());
    EXPECT_THROW(bicos->ApplyUpdates(0), db::FirebirdError);  // no provider: nothing to write to
    // PreparaTabelaLocal empties the rows while the table stays usable, as the IsEmpty check right
    // after shows.
    db::PreparaTabelaLocal(*bicos);
    EXPECT_TRUE(bicos->IsEmpty());
}

// Each FormatoCampo kind sets its own display format, edit mask and edit format; only Valor takes
// the money mask passed in, while Percentual and Quantidade get fixed patterns.
TEST(FieldFormats, EachKindGetsItsFormatAndMask) {
    db::TClientDataSet cds("CdsPedidos");
    cds.AddField("DATA_PEDIDO", TFieldType::ftTimeStamp);
    cds.AddField("HORA_PEDIDO", TFieldType::ftTimeStamp);
    cds.AddField("HORA", TFieldType::ftTime);
    cds.AddField("VALOR", TFieldType::ftFloat);
    cds.AddField("TOTAL", TFieldType::ftFloat);
    cds.AddField("ALIQ", TFieldType::ftFloat);
    cds.AddField("QUANT", TFieldType::ftFloat);
    db::AplicaFormatos(cds,
                       {{"DATA_PEDIDO", db::FormatoCampo::Data},
                        {"HORA_PEDIDO", db::FormatoCampo::HoraSemMascara},
                        {"HORA", db::FormatoCampo::Hora},
                        {"VALOR", db::FormatoCampo::Valor},
                        {"TOTAL", db::FormatoCampo::ValorSoExibicao},
                        {"ALIQ", db::FormatoCampo::Percentual},
                        {"QUANT", db::FormatoCampo::Quantidade}},
                       "#,##0.00");
    // Shorthand returning a reference, so the expectations read one field at a time and no field
    // is copied.
    auto f = [&](const char* n) -> db::TField& { return cds.FieldByName(n); };
    EXPECT_EQ(f("DATA_PEDIDO").DisplayFormat(), "dd/mm/yyyy");
    EXPECT_EQ(f("DATA_PEDIDO").EditMask(), "!99/99/0000;1; ");
    EXPECT_EQ(f("HORA_PEDIDO").DisplayFormat(), "hh:mm");
    EXPECT_EQ(f("HORA_PEDIDO").EditMask(), "");
    EXPECT_EQ(f("HORA").EditMask(), "!90:00;1;");
    EXPECT_EQ(f("VALOR").DisplayFormat(), "#,##0.00");
    EXPECT_EQ(f("VALOR").EditFormat(), "#,##0.00");
    EXPECT_EQ(f("TOTAL").EditFormat(), "");
    EXPECT_EQ(f("ALIQ").DisplayFormat(), "##,##0.00");
    EXPECT_EQ(f("QUANT").DisplayFormat(), "###,###,###0.000");

    // Formats are applied while the fields are only declared; the record is appended after
    // CreateDataSet, since values need an open data set.
    cds.CreateDataSet();
    cds.Append();
    f("VALOR").SetAsFloat(1234.5);
    f("TOTAL").SetAsFloat(2);
    // "#,##0.00" shows a dot between thousands and a comma before the decimals: 1234.5 becomes
    // "1.234,50".
    EXPECT_EQ(f("VALOR").DisplayText(), "1.234,50");
    EXPECT_EQ(f("VALOR").AsString(), "1234,5");  // values never take the format
}

// An empty money mask leaves the general format, so 10.25 shows as "10,25" with the decimal comma
// and no padding.
TEST(FieldFormats, EmptyMoneyMaskShowsTheGeneralFormat) {
    db::TClientDataSet cds;
    cds.AddField("VALOR", TFieldType::ftFloat);
    db::AplicaFormato(cds.FieldByName("VALOR"), db::FormatoCampo::Valor, "");
    cds.CreateDataSet();
    cds.Append();
    cds.FieldByName("VALOR").SetAsFloat(10.25);
    EXPECT_EQ(cds.FieldByName("VALOR").DisplayText(), "10,25");
}

}  // namespace
