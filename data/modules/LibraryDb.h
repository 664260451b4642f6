#pragma once

#include <cstdint>
#include <string>

#include "data/recordset/Contexto.h"
#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"

// The utility library's short database routines. Each runs one statement on
// ctx's connection through a query object of its own (in the explicit transaction
// when one is active, else committed at once) and lets the driver's error
// reach the caller. Values from outside go in as bound parameters.
namespace db {

// Next value of the generator `name` + "_ID"; every call advances it, and a
// rollback never takes a value back. `name` must be a plain identifier
// (letters, digits, "_", "$"): anything else is refused before it reaches SQL.
int ProximoID(const Contexto& ctx, const std::string& name);

// Whether a sale with that PEDIDO_NUM exists (any company).
bool ExisteNumeroPedido(const Contexto& ctx, const std::string& numero);

// Whether the product's stock (PRODUTOS.ESTOQUE) covers `quantidade`; a
// product that does not exist reads as stock 0.
bool EstoqueSuficiente(const Contexto& ctx, int idProduto, double quantidade);

// Whether the stock of `data`'s month is closed for the current company (ctx.idEmpresa).
bool MesFechado(const Contexto& ctx, rtl::TDateTime data);

// Sets PRODUTOS.PRECO_COMPRA (qual 0) or PRECO_VENDA (qual 1); any other
// `qual` throws std::invalid_argument.
void AtualizaPrecoProduto(const Contexto& ctx, int idProduto, int qual, rtl::Currency valor);

// Highest PRODUTO_TAMANHO.NUMERO plus one (1 for an empty table).
int ProximoNumeroTamanho(const Contexto& ctx);

// Number of fuel nozzles (BICOS_ABASTEC rows).
int ContaBicos(const Contexto& ctx);

// --- routines of the other front ends, on tables this database has ---

// Sets ESTOQUE.QUANTIDADE of the product in the current company; returns true.
bool AtualizaQuantidadeEstoque(const Contexto& ctx, int idProduto, double quantidade);
// ESTOQUE.QUANTIDADE of the product in the current company (0 when none).
double RetornaQuantidadeEstoque(const Contexto& ctx, int idProduto);
// PRODUTOS.TIPOPROD of the product (0 when none).
int RetornaTipoProduto(const Contexto& ctx, int idProduto);
// PRODUTOS.DESCRICAO of the product ("" when none).
std::string RetornaDescricaoProduto(const Contexto& ctx, int idProduto);
// Cheque and card payments of a sale that carry a linked card receipt.
int ContaPagamentosVinculados(const Contexto& ctx, int idPedido);
// Whether a nozzle has that concentrator code.
bool ExisteBico(const Contexto& ctx, const std::string& bico);

}  // namespace db
