/*
 * Brackets several saves in one read-committed transaction, marking the connection as holding
 * saves so that GravaAlteracoes joins it; Confirma or Desfaz ends both.
 */
#include "data/recordset/TransacaoDeGravacao.h"

#include <exception>

namespace db {

TransacaoDeGravacao::TransacaoDeGravacao(Connection& conexao) : conexao_(conexao) {
    descricao_.IsolationLevel = TTransIsolationLevel::xilReadCommitted;
    conexao_.StartTransaction(descricao_);
    conexao_.SetSavesHeld(true);
}

TransacaoDeGravacao::~TransacaoDeGravacao() {
    if (!ativa_) return;
    try {
        Desfaz();
    } catch (const std::exception&) {
        // A lost connection takes the transaction with it.
    }
}

void TransacaoDeGravacao::Confirma() {
    // The flags are cleared before the server call, so a failing commit or rollback still ends
    // held-save mode and leaves the destructor nothing to do.
    ativa_ = false;
    conexao_.SetSavesHeld(false);
    conexao_.Commit(descricao_);
}

void TransacaoDeGravacao::Desfaz() {
    ativa_ = false;
    conexao_.SetSavesHeld(false);
    conexao_.Rollback(descricao_);
}

}  // namespace db
