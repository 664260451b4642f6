#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "data/recordset/ClientDataSet.h"
#include "data/recordset/Contexto.h"

namespace db {

// Transaction identifiers are drawn from 0 to this (a draw below 65635).
inline constexpr std::uint32_t kMaiorIDTransacao = 65634;

// A source of identifiers: a uniform draw from 0 to `maior`.
using SorteioID = std::function<std::uint32_t(std::uint32_t maior)>;

// The program's source: a generator seeded from the clock at each draw.
std::uint32_t SorteiaIDRelogio(std::uint32_t maior);

// Starts the explicit transaction described by ctx.transDesc on ctx.conexao, with a
// fresh random identifier drawn by `sorteio` (0 to kMaiorIDTransacao) and
// read-committed isolation.
void IniciaTransacao(Contexto& ctx, const SorteioID& sorteio = SorteiaIDRelogio);

// What a save came to. Converts to true exactly when every change was written
// and committed; otherwise `message` says why.
struct SaveResult {
    bool ok = true;
    std::string message;
    bool aborted = false;  // a before-post rule refused the record (EAbort)
    operator bool() const { return ok; }
};

// The one write path: on ctx's connection, in one transaction, posts a pending insert or edit of
// `dataSet`, applies its change log and commits.
// - A change the database refuses stays in the log, with those after it, for
//   the next call; the rest is committed and nothing is shown.
// - Every other error (a rule's abort, a required field without a value, a
//   fault of the record set such as no table name, no key field, a column the
//   table lacks or a value that cannot be converted) is shown in a message
//   box (ctx's user interface); the transaction is rolled back so that it holds no locks, and the
//   dataset keeps its unsaved state.
// Inside a TransacaoDeGravacao (TransacaoDeGravacao.h) the same, except that
// nothing is committed or rolled back: the caller's transaction stores or
// undoes every save made in it.
SaveResult GravaAlteracoes(Contexto& ctx, TClientDataSet& dataSet);

}  // namespace db
