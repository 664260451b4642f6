#pragma once
// Where each sale stands on its way to the SAT device, kept in PEDIDO_SAT beside
// the header (a column of PEDIDO would enter the header's record digest). A row
// exists only while something is left to do; every change is its own committed
// transaction on the shared connection.

#include <cstdint>
#include <string>
#include <vector>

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
    // The device never authorised the session, or the sale was just stored
    // whole from its hand-off file: it waits to be sent with a new session.
    // The mark stays until the send commits its session (stage Enviando) or
    // the cycle finds that the sale cannot become a CF-e.
    Reenviar = 'N',
    // The sale is being stored from its hand-off file, row by row; the file
    // stays in `txt` until every sale of it is stored whole. MENSAGEM names
    // the terminal and company (DonoDaImportacao), since the header that
    // would say so may not be stored yet.
    Importando = 'I',
};

// Creates PEDIDO_SAT in a database made before it (the table is in
// tools/db/schema.sql).
void GaranteTabelaEtapas(db::Connection& conexao);

void GravaEtapa(db::Connection& conexao, int idPedido, EtapaEnvio etapa, const std::string& mensagem = {});
void ApagaEtapa(db::Connection& conexao, int idPedido);

// What the stage rows of an import under way keep in MENSAGEM.
std::string DonoDaImportacao(const std::string& caixa, std::int64_t idEmpresa);

// The sales of one file, stored whole, go from Importando to Reenviar in one
// statement (one transaction): a stop leaves all of them or none to send.
void ConcluiImportacao(db::Connection& conexao, const std::vector<int>& idsPedidos);

// Removes sales with their items, payments and stage rows, in one transaction.
void ApagaPedidos(db::Connection& conexao, const std::vector<int>& idsPedidos);

}  // namespace issuing
