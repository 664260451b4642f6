#include "issuing/recuperacao/EtapaEnvio.h"

#include <cstdint>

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

}  // namespace issuing
