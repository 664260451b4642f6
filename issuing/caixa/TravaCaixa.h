#pragma once
// One monitor per terminal: the terminal (company + CAIXA) is held through the
// shared database itself, so that the rule covers monitors on other machines
// too. The holder keeps the terminal's row of MONITOR_CAIXA updated in a
// transaction left open on an attachment of its own; the server ends that
// transaction, and so frees the terminal, when the process or its connection
// dies. Who holds it (machine, process, since when) is committed beside it in
// MONITOR_CAIXA_DONO for the monitor that is turned away.
//
// The open transaction is renewed at every Toma (once a minute, before a
// cycle), so that it does not keep the database's oldest active transaction
// back for the whole run.

#include <cstdint>
#include <memory>
#include <string>

#include "data/firebird/Attachment.h"

namespace issuing {

class TTravaCaixa {
  public:
    // `banco`: the database and credentials of the shared connection.
    explicit TTravaCaixa(db::ConnectParams banco);
    // Frees the terminal (the transaction is rolled back, the attachment closed).
    ~TTravaCaixa();
    TTravaCaixa(const TTravaCaixa&) = delete;
    TTravaCaixa& operator=(const TTravaCaixa&) = delete;

    // Takes terminal `caixa` of company `idEmpresa`, or renews the hold on it.
    // True while this process holds it. False when another monitor holds it:
    // Ocupante() then says who. A database error (other than the terminal
    // being held) reaches the caller, with the terminal not held.
    bool Toma(const std::string& caixa, std::int64_t idEmpresa);
    void Solta();

    bool Tomado() const;
    // After a Toma that returned false: which terminal is held, by whom and
    // since when, and what to do, in the shop's words.
    const std::string& Ocupante() const { return ocupante_; }

  private:
    struct Posse;
    bool Tenta();
    std::string DescreveOcupante();

    db::ConnectParams banco_;
    std::string caixa_;
    std::int64_t idEmpresa_ = 0;
    std::unique_ptr<Posse> posse_;
    std::string ocupante_;
};

}  // namespace issuing
