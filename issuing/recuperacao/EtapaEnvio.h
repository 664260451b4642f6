#pragma once
// Where each sale stands on its way to the SAT device, kept in PEDIDO_SAT beside
// the header (a column of PEDIDO would enter the header's record digest). A row
// exists only while something is left to do; every change is its own committed
// transaction on the shared connection.

#include <string>

namespace db {
class Connection;
}

namespace issuing {

enum class EtapaEnvio : char {
    // The session is committed in PEDIDO.NUMEROSESSAO and the sale goes to the
    // device; whether it authorised it is not recorded yet.
    Enviando = 'E',
    // Authorised, key and answer recorded, receipt printed; the return file is
    // still to be written (MENSAGEM keeps the device's message for it).
    ExtratoImpresso = 'R',
    // The device never authorised the session: the sale waits to be sent
    // again with a new one.
    Reenviar = 'N',
};

// Creates PEDIDO_SAT in a database made before it (the table is in
// tools/db/schema.sql).
void GaranteTabelaEtapas(db::Connection& conexao);

void GravaEtapa(db::Connection& conexao, int idPedido, EtapaEnvio etapa, const std::string& mensagem = {});
void ApagaEtapa(db::Connection& conexao, int idPedido);

}  // namespace issuing
