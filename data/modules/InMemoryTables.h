#pragma once

#include <memory>

#include "data/recordset/ClientDataSet.h"

// The local in-memory tables (record sets with no provider), created with
// their fields and empty storage. The caller owns what it gets.
namespace db {

// Fuelling table: TANQUE, BOMBA (integers), BICO (string 2), EI, EF (floats), AUTO (string 1).
std::unique_ptr<TClientDataSet> CriaTabelaAbastecimentos();
// Nozzle table: TANQUE, BOMBA (integers), BICO (string 2).
std::unique_ptr<TClientDataSet> CriaTabelaBicos();
// TDmClientes: CdsClienteAux with ID (10), DESCRICAO (50), CNPJCPF (18), all strings.
std::unique_ptr<TClientDataSet> CriaTabelaClienteAux();
// TDmAuxiliar: CdsRegAuxVP with Registro (string 2), Total (integer).
std::unique_ptr<TClientDataSet> CriaTabelaRegAuxVP();
// TDmAuxiliar: ControleLinhaBloco with BLOCO (string 4), QUANT (integer).
std::unique_ptr<TClientDataSet> CriaTabelaControleLinhaBloco();
// TDmAuxiliar: CdsListaEstoque with IDPRODUTO (integer), DESCRICAO (string 50), UNIDADE (string 3).
std::unique_ptr<TClientDataSet> CriaTabelaListaEstoque();

// Storage created if the table is not open, then emptied.
void PreparaTabelaLocal(TClientDataSet& table);

}  // namespace db
