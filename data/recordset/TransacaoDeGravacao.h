#pragma once
// Several saves of the write path as one: while it lives, GravaAlteracoes
// posts and applies each record set's changes inside this transaction instead
// of committing its own, and the record rules run as before. Confirma stores
// them all; anything else (Desfaz, an exception, the end of the scope) stores
// none of them. The connection must outlive it.

#include "data/firebird/TransactionDesc.h"
#include "data/recordset/Connection.h"

namespace db {

class TransacaoDeGravacao {
  public:
    // Starts the transaction; throws when the connection has one already.
    explicit TransacaoDeGravacao(Connection& conexao);
    ~TransacaoDeGravacao();
    TransacaoDeGravacao(const TransacaoDeGravacao&) = delete;
    TransacaoDeGravacao& operator=(const TransacaoDeGravacao&) = delete;

    void Confirma();
    void Desfaz();

  private:
    Connection& conexao_;
    TTransactionDesc descricao_{};
    bool ativa_ = true;
};

}  // namespace db
