#pragma once
// The columns of the tables of TDmZarvell, in table order: the one place where
// its record sets take their fields from.

#include <span>

#include "records/common/ColumnTable.h"

namespace records {

std::span<const Column> ColunasPedido();         // PEDIDO, 100 columns
std::span<const Column> ColunasPedidoItens();    // PEDIDO_ITENS, 59 columns and the joined COO_1, CCF_1
std::span<const Column> ColunasPedidoFP();       // PEDIDO_FORMAPAG, 19 columns
std::span<const Column> ColunasFormaPag();       // FORMA_PAGTO, 9 columns
std::span<const Column> ColunasPedidoClass();    // CLASSIFICACAO, 13 columns
std::span<const Column> ColunasEmpresa();        // EMPRESA, 38 columns
std::span<const Column> ColunasConfig();         // CONFIG, 140 columns, keyed by ID_EMPRESA
std::span<const Column> ColunasDadosTecnicos();  // DADOS_TECNICOS, 23 columns
std::span<const Column> ColunasControleDoc();    // CONTROLEDOCECF, 11 columns

}  // namespace records
