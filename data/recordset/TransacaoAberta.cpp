#include "data/recordset/TransacaoAberta.h"

#include <exception>

namespace db {

TransacaoAberta::TransacaoAberta(Connection& conexao, const TTransactionDesc& descricao)
    : conexao_(conexao), descricao_(descricao) {}

TransacaoAberta::~TransacaoAberta() {
    if (!aberta_) return;
    try {
        conexao_.Rollback(descricao_);
    } catch (const std::exception&) {
        // A lost connection takes the transaction with it; the error in flight says why.
    }
}

void TransacaoAberta::Confirma() {
    // A failed commit ends the transaction too (Connection::Commit), so the
    // destructor has nothing left to roll back.
    conexao_.Commit(descricao_);
    aberta_ = false;
}

}  // namespace db
