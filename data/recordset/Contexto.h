#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "data/firebird/TransactionDesc.h"
#include "data/recordset/Connection.h"
#include "data/ui/user_interface.h"
#include "platform/core/DateTime.h"

namespace db {

// What the data modules, the record rules and the issuing code work with: the shared connection,
// the one explicit transaction, the current company, the boxes shown to a person and the clock.
// The program's entry point owns one for the whole run; a test builds its own, so two of them
// (two databases, two terminals) can live in one process. Used on one thread.
struct Contexto {
    // `ui` must outlive the context (the entry point's headless or Qt implementation).
    explicit Contexto(ui::UserInterface& ui) : ui(&ui) {}
    Contexto(const Contexto&) = delete;
    Contexto& operator=(const Contexto&) = delete;

    // The shared connection: set by TDmConexao once it has opened, cleared when that module goes;
    // a reconnection puts the new module's connection here.
    Connection* conexao = nullptr;
    // The one explicit transaction (IniciaTransacao / GravaAlteracoes).
    TTransactionDesc transDesc;
    // EMPRESA.ID of the current company.
    std::int32_t idEmpresa = 0;
    // The executable's file name without its extension.
    std::string nomeModulo;
    // Where boxes and prompts go; never null. Swapped for a while by CaixasRecolhidas.
    ui::UserInterface* ui;
    // The time of day the records carry (the delivery date of a sale, ...).
    std::function<rtl::TDateTime()> relogio = [] { return rtl::Now(); };

    ui::UserInterface& Ui() const { return *ui; }
    rtl::TDateTime Agora() const { return relogio(); }
};

}  // namespace db
