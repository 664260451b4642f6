#include "issuing/recuperacao/EtapaEnvio.h"

#include <cstdint>

#include "data/firebird/TransactionDesc.h"
#include "data/recordset/Connection.h"

namespace issuing {

namespace {

constexpr std::size_t kTamanhoMensagem = 250;

// Cut at a character boundary, so the text stays valid UTF-8 for the column.
std::string Corta(const std::string& texto) {
    if (texto.size() <= kTamanhoMensagem) return texto;
    std::size_t fim = kTamanhoMensagem;
    while (fim > 0 && (static_cast<unsigned char>(texto[fim]) & 0xC0) == 0x80) --fim;
    return texto.substr(0, fim);
}

}  // namespace

void GaranteTabelaEtapas(db::Connection& conexao) {
    const db::RowSet existe =
        conexao.Select("select 1 from rdb$relations where rdb$relation_name = 'PEDIDO_SAT'");
    if (!existe.rows.empty()) return;
    conexao.Execute(
        "create table pedido_sat (idpedido integer not null, etapa char(1) not null, "
        "mensagem varchar(250), data_hora timestamp default current_timestamp, "
        "constraint pk_pedido_sat primary key (idpedido))");
}

void GravaEtapa(db::Connection& conexao, int idPedido, EtapaEnvio etapa, const std::string& mensagem) {
    conexao.Execute(
        "update or insert into pedido_sat (idpedido, etapa, mensagem, data_hora) "
        "values (?, ?, ?, current_timestamp) matching (idpedido)",
        {std::int64_t{idPedido}, std::string(1, static_cast<char>(etapa)),
         mensagem.empty() ? db::Value{} : db::Value{Corta(mensagem)}});
}

void ApagaEtapa(db::Connection& conexao, int idPedido) {
    conexao.Execute("delete from pedido_sat where idpedido = ?", {std::int64_t{idPedido}});
}

std::string DonoDaImportacao(const std::string& caixa, std::int64_t idEmpresa) {
    return "caixa " + caixa + " empresa " + std::to_string(idEmpresa);
}

void ConcluiImportacao(db::Connection& conexao, const std::vector<int>& idsPedidos) {
    if (idsPedidos.empty()) return;
    std::string lista;
    std::vector<db::Value> valores;
    for (int id : idsPedidos) {
        lista += lista.empty() ? "?" : ", ?";
        valores.emplace_back(std::int64_t{id});
    }
    conexao.Execute(
        "update pedido_sat set etapa = 'N', mensagem = null, data_hora = current_timestamp "
        "where etapa = 'I' and idpedido in (" +
            lista + ")",
        valores);
}

void ApagaPedidos(db::Connection& conexao, const std::vector<int>& idsPedidos) {
    if (idsPedidos.empty()) return;
    const db::TTransactionDesc transacao{};
    conexao.StartTransaction(transacao);
    try {
        for (int id : idsPedidos) {
            const std::vector<db::Value> chave{std::int64_t{id}};
            conexao.Execute("delete from pedido_formapag where idpedido = ?", chave);
            conexao.Execute("delete from pedido_itens where idpedido = ?", chave);
            conexao.Execute("delete from pedido where id = ?", chave);
            conexao.Execute("delete from pedido_sat where idpedido = ?", chave);
        }
        conexao.Commit(transacao);
    } catch (...) {
        conexao.Rollback(transacao);
        throw;
    }
}

}  // namespace issuing
