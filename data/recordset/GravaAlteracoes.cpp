#include "data/recordset/GravaAlteracoes.h"

#include <chrono>
#include <random>

#include "data/firebird/FirebirdError.h"
#include "data/recordset/TransacaoAberta.h"

namespace db {

std::uint32_t SorteiaIDRelogio(std::uint32_t maior) {
    std::minstd_rand random(static_cast<std::minstd_rand::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    return std::uniform_int_distribution<std::uint32_t>(0, maior)(random);
}

void IniciaTransacao(Contexto& ctx, const SorteioID& sorteio) {
    if (!ctx.conexao) throw FirebirdError("sem conexão com o banco de dados");
    if (ctx.conexao->InTransaction()) {
        // Leaves ctx.transDesc describing the transaction that is active.
        throw FirebirdError("Já existe uma transação ativa nesta conexão");
    }
    ctx.transDesc.TransactionID = sorteio(kMaiorIDTransacao);
    ctx.transDesc.IsolationLevel = TTransIsolationLevel::xilReadCommitted;
    ctx.conexao->StartTransaction(ctx.transDesc);
}

namespace {

// Inside the caller's TransacaoDeGravacao: nothing is committed or rolled back
// here; a failure is the caller's to undo with the rest.
SaveResult GravaNaTransacaoDoChamador(Contexto& ctx, TClientDataSet& dataSet) {
    ctx.conexao->SetSaving(true);
    try {
        SaveResult result;
        if (dataSet.Active()) {
            if (dataSet.State() == TDataSetState::dsInsert || dataSet.State() == TDataSetState::dsEdit) {
                dataSet.Post();
            }
            if (dataSet.ChangeCount() > 0) result.ok = dataSet.ApplyUpdates(0, &result.message) == 0;
        }
        ctx.conexao->SetSaving(false);
        dataSet.MergeChangeLog();
        return result;
    } catch (const std::exception& e) {
        ctx.conexao->SetSaving(false);
        dataSet.CancelApplied();
        ctx.Ui().ShowMessage(e.what());
        return SaveResult{false, e.what(), dynamic_cast<const EAbort*>(&e) != nullptr};
    }
}

}  // namespace

SaveResult GravaAlteracoes(Contexto& ctx, TClientDataSet& dataSet) {
    // A save from inside another save (a rule's) still meets the active transaction below.
    if (ctx.conexao && ctx.conexao->SavesHeld() && !ctx.conexao->Saving())
        return GravaNaTransacaoDoChamador(ctx, dataSet);
    try {
        IniciaTransacao(ctx);
        TransacaoAberta transacao(*ctx.conexao, ctx.transDesc);
        SaveResult result;
        if (dataSet.Active()) {
            if (dataSet.State() == TDataSetState::dsInsert || dataSet.State() == TDataSetState::dsEdit) {
                dataSet.Post();
            }
            if (dataSet.ChangeCount() > 0) result.ok = dataSet.ApplyUpdates(0, &result.message) == 0;
        }
        transacao.Confirma();
        dataSet.MergeChangeLog();
        return result;
    } catch (const std::exception& e) {
        // The transaction is rolled back by now (never left open: with waiting
        // on locks, other statements on the rows it wrote would hang behind
        // it). A call that could not start one (a save from inside another
        // save) leaves the active transaction to its owner.
        dataSet.CancelApplied();
        ctx.Ui().ShowMessage(e.what());
        return SaveResult{false, e.what(), dynamic_cast<const EAbort*>(&e) != nullptr};
    }
}

}  // namespace db
