#pragma once
// The columns of the product tables, in table order: the one place where the
// record sets of TDmProdutos take their fields from.

#include <span>

#include "records/common/ColumnTable.h"

namespace records {

std::span<const Column> ColunasProdutos();         // PRODUTOS, 58 columns
std::span<const Column> ColunasProdutoAliquota();  // PRODUTO_ALIQUOTA, 8 columns
std::span<const Column> ColunasNCM();              // NCM, 8 columns, keyed by CODIGO and EXCECAO
std::span<const Column> ColunasEstoque();          // ESTOQUE, 8 columns

}  // namespace records
