/*
 * Checks at start-up that the monitor's tables and index exist, by looking each name of
 * kObjetosDoMonitor up in the Firebird system catalogue. A non-empty result becomes one error that
 * names the missing objects and the upgrade command.
 */
#include "issuing/recuperacao/ObjetosDoMonitor.h"

#include <stdexcept>

#include "data/recordset/Connection.h"

namespace issuing {

std::vector<std::string> ObjetosAusentes(db::Connection& conexao) {
    std::vector<std::string> ausentes;
    for (const ObjetoDoMonitor& objeto : kObjetosDoMonitor) {
        // Tables are sought in rdb$relations and indexes in rdb$indices, each under its name
        // exactly as the catalogue keeps it.
        const char* sql = objeto.tipo == ObjetoDoMonitor::Tipo::Tabela
                              ? "select 1 from rdb$relations where rdb$relation_name = ?"
                              : "select 1 from rdb$indices where rdb$index_name = ?";
        if (conexao.Select(sql, {std::string(objeto.nome)}).rows.empty()) ausentes.emplace_back(objeto.nome);
    }
    return ausentes;
}

void ConfereObjetosDoMonitor(db::Connection& conexao, const std::string& banco) {
    const std::vector<std::string> ausentes = ObjetosAusentes(conexao);
    if (ausentes.empty()) return;
    std::string lista;
    // Joins the names with ", ": two missing tables give "PEDIDO_SAT, MONITOR_CAIXA".
    for (const std::string& nome : ausentes) lista += (lista.empty() ? "" : ", ") + nome;
    throw std::runtime_error("O banco de dados " + banco + " não tem " + lista +
                             ", que o monitor SAT usa para acompanhar os pedidos. Atualize-o com " +
                             std::string(kComandoAtualizacao) + " " + banco +
                             " (o instalador o faz) e inicie o monitor de novo.");
}

}  // namespace issuing
