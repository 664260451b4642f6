/*
 * Creates the program's provider-less record sets: each factory names the table, declares its
 * columns in a fixed order and opens empty storage before handing over ownership.
 * PreparaTabelaLocal is public, so the same reset can be applied to any existing table.
 */
#include "data/modules/InMemoryTables.h"

namespace db {

namespace {

// One column declaration; the size matters for string columns, and the non-string columns here
// pass 0.
struct Coluna {
    const char* name;
    TFieldType type;
    int size;
};

// Fields are added in list order, which fixes their indexes. AddField throws on a repeated name,
// so a list with a duplicate never yields a table. Storage is created only after all fields exist,
// because CreateDataSet refuses a table with none.
std::unique_ptr<TClientDataSet> Cria(const char* name, std::initializer_list<Coluna> columns) {
    auto table = std::make_unique<TClientDataSet>(name);
    for (const Coluna& c : columns) table->AddField(c.name, c.type, c.size);
    PreparaTabelaLocal(*table);
    return table;
}

}  // namespace

// Only a closed table gets new storage; an open one keeps its storage and loses its rows and
// change log. Calling this twice leaves the same open, empty table.
void PreparaTabelaLocal(TClientDataSet& table) {
    if (!table.Active()) table.CreateDataSet();
    table.EmptyDataSet();
}

std::unique_ptr<TClientDataSet> CriaTabelaAbastecimentos() {
    return Cria("CdsAbastecimentos", {{"TANQUE", TFieldType::ftInteger, 0},
                                      {"BOMBA", TFieldType::ftInteger, 0},
                                      {"BICO", TFieldType::ftString, 2},
                                      {"EI", TFieldType::ftFloat, 0},
                                      {"EF", TFieldType::ftFloat, 0},
                                      {"AUTO", TFieldType::ftString, 1}});
}

std::unique_ptr<TClientDataSet> CriaTabelaBicos() {
    return Cria("CdsBicos", {{"TANQUE", TFieldType::ftInteger, 0},
                             {"BOMBA", TFieldType::ftInteger, 0},
                             {"BICO", TFieldType::ftString, 2}});
}

std::unique_ptr<TClientDataSet> CriaTabelaClienteAux() {
    return Cria("CdsClienteAux", {{"ID", TFieldType::ftString, 10},
                                  {"DESCRICAO", TFieldType::ftString, 50},
                                  {"CNPJCPF", TFieldType::ftString, 18}});
}

std::unique_ptr<TClientDataSet> CriaTabelaRegAuxVP() {
    return Cria("CdsRegAuxVP", {{"Registro", TFieldType::ftString, 2}, {"Total", TFieldType::ftInteger, 0}});
}

std::unique_ptr<TClientDataSet> CriaTabelaControleLinhaBloco() {
    return Cria("ControleLinhaBloco",
                {{"BLOCO", TFieldType::ftString, 4}, {"QUANT", TFieldType::ftInteger, 0}});
}

std::unique_ptr<TClientDataSet> CriaTabelaListaEstoque() {
    return Cria("CdsListaEstoque", {{"IDPRODUTO", TFieldType::ftInteger, 0},
                                    {"DESCRICAO", TFieldType::ftString, 50},
                                    {"UNIDADE", TFieldType::ftString, 3}});
}

}  // namespace db
