// The creation steps of the contacts and auxiliary modules: each local table
// is open, empty and has its fields, ready for rows.
#include <gtest/gtest.h>

#include "records/auxiliares/DmAuxiliar.h"
#include "records/auxiliares/DmClientes.h"

namespace {

using db::TFieldType;

// One expected field: its name, type and width, with width 0 for the integer fields below.
struct Campo {
    const char* name;
    TFieldType type;
    int size;
};

// The field count must match exactly, and ASSERT stops here otherwise, so Field(i) below never
// reads past the last field; field i is then compared with list entry i, so order matters as well
// as names.
void ConfereTabela(const db::TClientDataSet& table, std::initializer_list<Campo> fields) {
    // One test checks four tables, so the table name is printed with every failure.
    SCOPED_TRACE(table.Name());
    EXPECT_TRUE(table.Active());
    EXPECT_TRUE(table.IsEmpty());
    ASSERT_EQ(table.FieldCount(), static_cast<int>(fields.size()));
    int i = 0;
    for (const Campo& f : fields) {
        EXPECT_EQ(table.Field(i).FieldName(), f.name);
        EXPECT_EQ(table.Field(i).DataType(), f.type) << f.name;
        EXPECT_EQ(table.Field(i).Size(), f.size) << f.name;
        ++i;
    }
}

// Each module is only constructed, with no load call, so its constructor alone must leave every
// local table open, empty and declared.
TEST(ModulosAuxiliaresTest, LocalTablesAreOpenEmptyAndTakeRows) {
    records::TDmClientes clientes;
    ConfereTabela(*clientes.CdsClienteAux, {{"ID", TFieldType::ftString, 10},
                                            {"DESCRICAO", TFieldType::ftString, 50},
                                            {"CNPJCPF", TFieldType::ftString, 18}});
    records::TDmAuxiliar auxiliar;
    ConfereTabela(*auxiliar.CdsRegAuxVP,
                  {{"Registro", TFieldType::ftString, 2}, {"Total", TFieldType::ftInteger, 0}});
    ConfereTabela(*auxiliar.ControleLinhaBloco,
                  {{"BLOCO", TFieldType::ftString, 4}, {"QUANT", TFieldType::ftInteger, 0}});
    ConfereTabela(*auxiliar.CdsListaEstoque, {{"IDPRODUTO", TFieldType::ftInteger, 0},
                                              {"DESCRICAO", TFieldType::ftString, 50},
                                              {"UNIDADE", TFieldType::ftString, 3}});

    // Rows go in without a provider; a customer id of 11 characters keeps 10.
    clientes.CdsClienteAux->Append();
    // Eleven digits go into ID, which is declared 10 wide.
    clientes.CdsClienteAux->FieldByName("ID").SetAsString("12345678901");
    // Post stores the row in the in-memory table, so RecordCount becomes 1.
    clientes.CdsClienteAux->Post();
    EXPECT_EQ(clientes.CdsClienteAux->RecordCount(), 1);
    EXPECT_EQ(clientes.CdsClienteAux->FieldByName("ID").AsString(), "1234567890");
}

}  // namespace
