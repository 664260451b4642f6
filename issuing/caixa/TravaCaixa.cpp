/*
 * Holds one terminal (company plus CAIXA) for this process through the shared Firebird database.
 * Toma records the terminal and calls Tenta, which opens a dedicated attachment on first use and
 * writes the terminal's MONITOR_CAIXA row in a no-wait transaction that it leaves open. If another
 * holder causes a lock or key conflict, Tenta returns false with DescreveOcupante's message. The
 * first successful take also commits this holder's machine, process and connection into
 * MONITOR_CAIXA_DONO in a separate transaction. Solta rolls back and detaches, and Toma does the
 * same before passing on any other database error.
 */
#include "issuing/caixa/TravaCaixa.h"

#include <optional>
#include <utility>
#include <vector>

#include "data/firebird/FirebirdError.h"
#include "data/firebird/Statement.h"
#include "data/firebird/Transaction.h"
#include "platform/core/EsteProcesso.h"
#include "platform/core/NumberFormat.h"

namespace issuing {

namespace {

// The codes by which the server says that another transaction holds the row:
// lock conflict, deadlock, update conflict, and the unique key of a row the
// other monitor is inserting at the same moment.
bool OutroSegura(const db::FirebirdError& e) {
    // A lost connection is not a conflict, so it reaches the caller as an error.
    if (e.ConnectionLost()) return false;
    switch (e.ErrorCode()) {
        case 335544345L:  // isc_lock_conflict
        case 335544336L:  // isc_deadlock
        case 335544451L:  // isc_update_conflict
        case 335544878L:  // isc_concurrent_transaction
        case 335544665L:  // isc_unique_key_violation
        case 335544349L:  // isc_no_dup
            return true;
        default:
            return false;
    }
}

// Prepares and runs a statement in the given transaction with positional parameters; no result is
// read.
void Executa(db::Attachment& a, db::Transaction& t, const std::string& sql,
             const std::vector<db::Value>& valores = {}) {
    db::Statement comando = a.Prepare(t, sql);
    comando.SetParams(valores);
    comando.Execute(t);
}

// Reads every row into memory, each column as a Value, before closing the cursor, so the caller
// may commit right after.
std::vector<std::vector<db::Value>> Consulta(db::Attachment& a, db::Transaction& t, const std::string& sql,
                                             const std::vector<db::Value>& valores = {}) {
    db::Statement comando = a.Prepare(t, sql);
    comando.SetParams(valores);
    db::ResultSet linhas = comando.Open(t);
    std::vector<std::vector<db::Value>> resultado;
    while (linhas.Next()) {
        std::vector<db::Value>& linha = resultado.emplace_back();
        for (std::size_t c = 0; c < linhas.ColumnCount(); ++c) linha.push_back(linhas.Get(c));
    }
    linhas.Close();
    return resultado;
}

}  // namespace

struct TTravaCaixa::Posse {
    db::Attachment conexao;
    std::optional<db::Transaction> trava;
};

TTravaCaixa::TTravaCaixa(db::ConnectParams banco) : banco_(std::move(banco)) {}

TTravaCaixa::~TTravaCaixa() = default;

bool TTravaCaixa::Tomado() const {
    // Held only while the kept transaction exists and reports itself active.
    return posse_ && posse_->trava && posse_->trava->Active();
}

void TTravaCaixa::Solta() {
    if (!posse_) return;
    try {
        // Errors from rollback or detach are swallowed and posse_ is reset regardless, so
        // afterwards Tomado is false and the next Toma opens a fresh attachment.
        if (posse_->trava) posse_->trava->Rollback();
        posse_->trava.reset();
        posse_->conexao.Detach();
    } catch (const db::FirebirdError&) {
        // A dead attachment frees the terminal by itself.
    }
    posse_.reset();
}

bool TTravaCaixa::Toma(const std::string& caixa, std::int64_t idEmpresa) {
    // Switching to another terminal or company first lets go of the old one. The same terminal
    // keeps its hold, so that Tenta renews it.
    if (Tomado() && (caixa != caixa_ || idEmpresa != idEmpresa_)) Solta();
    caixa_ = caixa;
    idEmpresa_ = idEmpresa;
    // Cleared so that Ocupante only ever describes the latest refusal.
    ocupante_.clear();
    try {
        return Tenta();
    } catch (const db::FirebirdError& e) {
        // A lost attachment is made again at the next call.
        Solta();
        throw;
    }
}

bool TTravaCaixa::Tenta() {
    if (!posse_) {
        // The attachment is made once and kept across calls, and every renewal and retry uses it.
        posse_ = std::make_unique<Posse>(Posse{db::Attachment::Open(banco_), std::nullopt});
    }
    db::Attachment& a = posse_->conexao;
    const std::vector<db::Value> chave{idEmpresa_, caixa_};
    // Renewed: the new transaction takes the row before the old one lets it
    // go would conflict with itself, so the old one ends first; a monitor
    // that takes the terminal in that moment keeps it, and this one stops.
    const bool renovacao = posse_->trava.has_value();
    if (posse_->trava) {
        posse_->trava->Commit();
        posse_->trava.reset();
    }
    // With waitOnLocks false, a row held by another transaction fails at once with a conflict code
    // instead of blocking the cycle.
    db::Transaction trava = a.StartTransaction({.readOnly = false, .waitOnLocks = false});
    try {
        Executa(a, trava,
                "update or insert into monitor_caixa (idempresa, caixa, renovado) "
                "values (?, ?, current_timestamp) matching (idempresa, caixa)",
                chave);
    } catch (const db::FirebirdError& e) {
        // Only the codes OutroSegura accepts become a false return; any other error goes up to
        // Toma, which releases the attachment.
        if (!OutroSegura(e)) throw;
        trava.Rollback();
        // posse_ keeps its attachment after a refusal, so the next Toma retries on it without
        // reconnecting.
        ocupante_ = DescreveOcupante();
        return false;
    }
    posse_->trava.emplace(std::move(trava));
    // On a renewal the owner row is already committed and is left untouched; only the first take
    // writes it.
    if (renovacao) return true;
    // The owner row goes in its own committed transaction so that a turned-away monitor can read
    // it while the lock transaction stays open. current_connection stores this attachment's id,
    // which DescreveOcupante joins to mon$attachments to find the address.
    db::Transaction dono = a.StartTransaction();
    Executa(a, dono,
            "update or insert into monitor_caixa_dono (idempresa, caixa, maquina, processo, conexao, desde) "
            "values (?, ?, ?, ?, current_connection, current_timestamp) matching (idempresa, caixa)",
            {idEmpresa_, caixa_, platform::NomeDaMaquina().substr(0, 100),
             std::int64_t{platform::NumeroDoProcesso()}});
    dono.Commit();
    return true;
}

std::string TTravaCaixa::DescreveOcupante() {
    db::Attachment& a = posse_->conexao;
    // Read-only and without waiting, so reading the owner row never blocks behind the holder's
    // transaction.
    db::Transaction t = a.StartTransaction({.readOnly = true, .waitOnLocks = false});
    const auto dono = Consulta(a, t,
                               "select d.maquina, d.processo, d.desde, m.mon$remote_address "
                               "from monitor_caixa_dono d left join mon$attachments m "
                               "on m.mon$attachment_id = d.conexao where d.idempresa = ? and d.caixa = ?",
                               {idEmpresa_, caixa_});
    t.Commit();
    std::string quem;
    // Without an owner row, the message names only the terminal and company. An empty machine name
    // reads as "desconhecida", and an empty address is left out.
    if (!dono.empty()) {
        const auto& linha = dono[0];
        const std::string maquina = db::ValueToText(linha[0]);
        const std::string endereco = db::ValueToText(linha[3]);
        quem = " desde " + rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", db::ValueToDouble(linha[2])) +
               " (máquina " + (maquina.empty() ? std::string("desconhecida") : maquina) +
               (endereco.empty() ? std::string() : ", endereço " + endereco) + ", processo " +
               std::to_string(db::ValueToInt(linha[1])) + ")";
    }
    return "O caixa " + caixa_ + " da empresa " + std::to_string(idEmpresa_) +
           " já está com outro monitor SAT" + quem +
           ". Este monitor não importa, não recupera e não emite vendas desse caixa enquanto isso e "
           "tenta de novo a cada minuto. Encerre o outro monitor, ou dê a este terminal um número de "
           "caixa próprio (CAIXA em ArqVerifica.ini).";
}

}  // namespace issuing
