/*
 * Short database routines: each builds a fresh query through NovaQuery, binds any outside values
 * as parameters, and then either opens the query to read one value or executes it. Lookups that
 * find no row return a neutral value (0, 0.0, empty text or false) instead of throwing. A missing
 * connection, an invalid generator name or an unknown price kind throws.
 */
#include "data/modules/LibraryDb.h"

#include <cctype>
#include <stdexcept>

#include "data/firebird/FirebirdError.h"
#include "data/recordset/Contexto.h"
#include "data/recordset/SQLQuery.h"
#include "platform/core/NumberFormat.h"

namespace db {

namespace {

// The ad-hoc statement steps: a fresh query on the shared connection with
// its SQL lines; the query is freed on every path.
TSQLQuery NovaQuery(const Contexto& ctx, std::initializer_list<std::string> lines) {
    // Without a connection nothing is built, and FirebirdError reaches the caller before any SQL
    // runs.
    if (!ctx.conexao) throw FirebirdError("Sem conexão com o banco de dados");
    TSQLQuery query(ctx.conexao);
    query.Close();
    query.ClearSQL();
    for (const std::string& line : lines) query.AddSQL(line);
    return query;
}

// Gate for text that is spliced into SQL: 1 to 60 characters, a letter first, then letters,
// digits, '_' or '$'. For example 'PEDIDO' passes, while '1PEDIDO' and 'PEDIDO;X' fail.
bool IsPlainIdentifier(const std::string& name) {
    if (name.empty() || name.size() > 60 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$') return false;
    }
    return true;
}

}  // namespace

int ProximoID(const Contexto& ctx, const std::string& name) {
    if (!IsPlainIdentifier(name)) {
        throw FirebirdError("Nome de gerador inválido: '" + name + "'");
    }
    // The name cannot be a bound parameter because it is part of the generator identifier;
    // 'PEDIDO' advances generator PEDIDO_ID, read through the single-row RDB$DATABASE.
    TSQLQuery query = NovaQuery(ctx, {"SELECT GEN_ID(" + name + "_ID,1) FROM RDB$DATABASE"});
    query.Open();
    // at() throws std::out_of_range if the result has no row, rather than returning a value.
    return static_cast<int>(ValueToInt(query.Result().rows.at(0).at(0)));
}

bool ExisteNumeroPedido(const Contexto& ctx, const std::string& numero) {
    TSQLQuery query =
        NovaQuery(ctx, {"select pedido.pedido_num from pedido", "where pedido.pedido_num = :pNumPed"});
    query.ParamByName("pNumPed").SetAsString(numero);
    query.Open();
    return !query.IsEmpty();
}

bool EstoqueSuficiente(const Contexto& ctx, int idProduto, double quantidade) {
    TSQLQuery query =
        NovaQuery(ctx, {"select produtos.estoque from produtos", "where produtos.id = :pIDProd"});
    query.ParamByName("pIDProd").SetAsInteger(idProduto);
    query.Open();
    // A missing product reads as stock 0, so a quantity of 0 or less still counts as covered for
    // it.
    double estoque = query.IsEmpty() ? 0.0 : ValueToDouble(query.FieldByName("ESTOQUE"));
    return estoque >= quantidade;
}

bool MesFechado(const Contexto& ctx, rtl::TDateTime data) {
    TSQLQuery query =
        NovaQuery(ctx, {"select * from fechamento_est", "where fechamento_est.mes = :pMes",
                        "and fechamento_est.ano = :pAno", "and fechamento_est.idempresa = :pIDEmpresa"});
    // Month and year are bound as text, the month as two digits and the year as four, both taken
    // from the given date.
    query.ParamByName("pMes").SetAsString(rtl::FormatDateTime("mm", data));
    query.ParamByName("pAno").SetAsString(rtl::FormatDateTime("yyyy", data));
    query.ParamByName("pIDEmpresa").SetAsInteger(ctx.idEmpresa);
    query.Open();
    return !query.IsEmpty();
}

void AtualizaPrecoProduto(const Contexto& ctx, int idProduto, int qual, rtl::Currency valor) {
    // Checked before any SQL is built, so a bad qual never reaches the database; the column is
    // then picked by text, not by a parameter.
    if (qual != 0 && qual != 1) {
        throw std::invalid_argument("AtualizaPrecoProduto: preço " + std::to_string(qual) +
                                    " desconhecido (0 = compra, 1 = venda)");
    }
    TSQLQuery query =
        NovaQuery(ctx, {"update produtos set",
                        qual == 0 ? "produtos.preco_compra = :pValor" : "produtos.preco_venda = :pValor",
                        "where produtos.id = :pID"});
    query.ParamByName("pID").SetAsInteger(idProduto);
    query.ParamByName("pValor").SetAsCurrency(valor);
    query.ExecSQL();
}

int ProximoNumeroTamanho(const Contexto& ctx) {
    TSQLQuery query =
        NovaQuery(ctx, {"select coalesce(max(p.numero),0)+1 as numero", "from produto_tamanho p"});
    query.Open();
    return static_cast<int>(ValueToInt(query.FieldByName("numero")));
}

int ContaBicos(const Contexto& ctx) {
    TSQLQuery query = NovaQuery(ctx, {"select count(x.id) from bicos_abastec x"});
    query.Open();
    // COUNT returns one row even for an empty table, so no empty check is needed; no nozzles gives
    // 0.
    return static_cast<int>(ValueToInt(query.FieldByName("count")));
}

bool AtualizaQuantidadeEstoque(const Contexto& ctx, int idProduto, double quantidade) {
    TSQLQuery query =
        NovaQuery(ctx, {"update estoque set", "estoque.quantidade = :pQuant",
                        "where estoque.idproduto = :pIDProd", "and estoque.idempresa = :pIDempresa"});
    query.ParamByName("pQuant").SetAsFloat(quantidade);
    query.ParamByName("pIDProd").SetAsInteger(idProduto);
    query.ParamByName("pIDempresa").SetAsInteger(ctx.idEmpresa);
    query.ExecSQL();
    // True whenever ExecSQL returns, including when no ESTOQUE row matched and nothing changed; a
    // failure throws instead.
    return true;
}

double RetornaQuantidadeEstoque(const Contexto& ctx, int idProduto) {
    TSQLQuery query =
        NovaQuery(ctx, {"select estoque.quantidade from estoque", "where estoque.idproduto = :pIDProd",
                        "and estoque.idempresa = :pIDEmpresa"});
    query.ParamByName("pIDProd").SetAsInteger(idProduto);
    query.ParamByName("pIDEmpresa").SetAsInteger(ctx.idEmpresa);
    query.Open();
    // 0.0 when the product has no ESTOQUE row in this company.
    return query.IsEmpty() ? 0.0 : ValueToDouble(query.FieldByName("QUANTIDADE"));
}

int RetornaTipoProduto(const Contexto& ctx, int idProduto) {
    TSQLQuery query = NovaQuery(ctx, {"select produtos.TIPOPROD from produtos", "where produtos.id = :pID"});
    query.ParamByName("pID").SetAsInteger(idProduto);
    query.Open();
    return query.IsEmpty() ? 0 : static_cast<int>(ValueToInt(query.FieldByName("TIPOPROD")));
}

std::string RetornaDescricaoProduto(const Contexto& ctx, int idProduto) {
    TSQLQuery query = NovaQuery(ctx, {"select produtos.descricao from produtos", "where produtos.id = :pID"});
    query.ParamByName("pID").SetAsInteger(idProduto);
    query.Open();
    return query.IsEmpty() ? std::string() : ValueToText(query.FieldByName("DESCRICAO"));
}

int ContaPagamentosVinculados(const Contexto& ctx, int idPedido) {
    TSQLQuery query =
        NovaQuery(ctx, {"select count(p.id) from pedido_formapag p", "where p.idpedido = :pID",
                        "and (p.tipo_documento = 1 or p.tipo_documento = 2)", "and p.VINCULAR = :pVincular"});
    query.ParamByName("pID").SetAsInteger(idPedido);
    query.ParamByName("pVincular").SetAsString("S");
    query.Open();
    return static_cast<int>(ValueToInt(query.FieldByName("count")));
}

bool ExisteBico(const Contexto& ctx, const std::string& bico) {
    TSQLQuery query = NovaQuery(ctx, {"select bicos_abastec.id from bicos_abastec",
                                      "where bicos_abastec.bico_concentrador = :pBico"});
    query.ParamByName("pBico").SetAsString(bico);
    query.Open();
    return !query.IsEmpty();
}

}  // namespace db
