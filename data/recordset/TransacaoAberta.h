#pragma once
// The explicit transaction of a connection for the life of a scope. The caller
// starts it and hands it over at once; Confirma commits it, and leaving the
// scope any other way rolls it back. A rollback that fails then (the
// connection lost while an error was already on its way up) is swallowed, so
// the error the caller sees is the one that ended the scope.

#include "data/recordset/Connection.h"

namespace db {

class TransacaoAberta {
  public:
    TransacaoAberta(Connection& conexao, const TTransactionDesc& descricao);
    ~TransacaoAberta();
    TransacaoAberta(const TransacaoAberta&) = delete;
    TransacaoAberta& operator=(const TransacaoAberta&) = delete;

    void Confirma();

  private:
    Connection& conexao_;
    TTransactionDesc descricao_;
    bool aberta_ = true;
};

}  // namespace db
