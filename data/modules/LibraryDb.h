#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"

// The utility library's short database routines. Each runs one statement on
// gConexao through a query object of its own (in the explicit transaction
// when one is active, else committed at once) and lets the driver's error
// reach the caller. Values from outside go in as bound parameters.
namespace db {

// Next value of the generator `name` + "_ID"; every call advances it, and a
// rollback never takes a value back. `name` must be a plain identifier
// (letters, digits, "_", "$"): anything else is refused before it reaches SQL.
int ProximoID(const std::string& name);

// Whether a sale with that PEDIDO_NUM exists (any company).
bool ExisteNumeroPedido(const std::string& numero);

// Whether the product's stock (PRODUTOS.ESTOQUE) covers `quantidade`; a
// product that does not exist reads as stock 0.
bool EstoqueSuficiente(int idProduto, double quantidade);

// Whether the stock of `data`'s month is closed for the current company (gIDEmpresa).
bool MesFechado(rtl::TDateTime data);

// Sets PRODUTOS.PRECO_COMPRA (qual 0) or PRECO_VENDA (qual 1); any other
// `qual` throws std::invalid_argument.
void AtualizaPrecoProduto(int idProduto, int qual, rtl::Currency valor);

// Highest PRODUTO_TAMANHO.NUMERO plus one (1 for an empty table).
int ProximoNumeroTamanho();

// Number of fuel nozzles (BICOS_ABASTEC rows).
int ContaBicos();

// --- routines of the other front ends, on tables this database has ---

// Sets ESTOQUE.QUANTIDADE of the product in the current company; returns true.
bool AtualizaQuantidadeEstoque(int idProduto, double quantidade);
// ESTOQUE.QUANTIDADE of the product in the current company (0 when none).
double RetornaQuantidadeEstoque(int idProduto);
// PRODUTOS.TIPOPROD of the product (0 when none).
int RetornaTipoProduto(int idProduto);
// PRODUTOS.DESCRICAO of the product ("" when none).
std::string RetornaDescricaoProduto(int idProduto);
// Cheque and card payments of a sale that carry a linked card receipt.
int ContaPagamentosVinculados(int idPedido);
// Whether a nozzle has that concentrator code.
bool ExisteBico(const std::string& bico);

}  // namespace db
