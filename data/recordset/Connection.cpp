/*
 * Keeps one database attachment, at most one explicit transaction and a cache of prepared
 * statements keyed by SQL text, all held in a private State so the header stays free of them.
 * Select, Execute and Prepare wrap their work in State::Noting, which flags the connection as lost
 * when an error reports the attachment gone, and in State::InTransaction, which picks the explicit
 * transaction or starts a short one. StartTransaction, Commit and Rollback manage the explicit
 * transaction. Open always closes first, so reopening drops cached statements and any explicit
 * transaction.
 */
#include "data/recordset/Connection.h"

#include <map>
#include <optional>
#include <unordered_map>

#include "data/firebird/FirebirdError.h"

namespace db {

namespace {
// Once the cache holds this many texts, the next new text empties it whole before preparing, so it
// grows back from one entry.
constexpr std::size_t kMaxCachedStatements = 512;
}

struct Connection::State {
    std::optional<Attachment> attachment;
    std::optional<Transaction> explicitTransaction;
    std::uint32_t explicitId = 0;
    std::unordered_map<std::string, Statement> cache;  // declared last: freed before the attachment
    TransactionOptions options;
    Contagem contagem;
    bool lost = false;
    bool savesHeld = false;
    bool saving = false;

    // Runs `call`, noting an error that says the attachment is gone.
    template <typename Call>
    auto Noting(Call&& call) {
        try {
            return call();
        } catch (const FirebirdError& e) {
            if (e.ConnectionLost()) lost = true;
            throw;
        }
    }

    Attachment& Attached() {
        if (!attachment) throw FirebirdError("a conexão com o banco de dados não está aberta");
        return *attachment;
    }

    // A hit returns the cached statement whatever transaction is passed now; a miss prepares in
    // `transaction`. Clearing on overflow drops every earlier reference, which is why callers use
    // the returned statement at once and keep nothing.
    Statement& Prepared(const std::string& sql, Transaction& transaction) {
        auto it = cache.find(sql);
        if (it != cache.end()) return it->second;
        if (cache.size() >= kMaxCachedStatements) cache.clear();
        return cache.emplace(sql, Attached().Prepare(transaction, sql)).first->second;
    }

    // Runs `work` in the explicit transaction, or in one of its own that is
    // committed when work succeeds and rolled back when it fails.
    template <typename Work>
    auto InTransaction(Work&& work) {
        ++contagem.statements;
        if (explicitTransaction) return work(*explicitTransaction);
        Transaction own = Attached().StartTransaction(options);
        auto result = work(own);
        own.Commit();
        ++contagem.commits;
        return result;
    }
};

Connection::Connection() : state_(std::make_unique<State>()) {}

Connection::~Connection() = default;

void Connection::Open(const ConnectParams& params) {
    // Any earlier attachment is detached first. `params_` is stored only after Attachment::Open
    // succeeds, so a failed open leaves the connection closed with the old parameters.
    Close();
    state_->attachment.emplace(Attachment::Open(params));
    state_->lost = false;
    params_ = params;
}

void Connection::Close() {
    // Cached statements and the explicit transaction are released before the attachment they were
    // made on is detached.
    state_->cache.clear();
    state_->explicitTransaction.reset();
    if (state_->attachment) {
        // The optional is emptied before Detach, so even if Detach throws, Connected() already
        // reports false.
        Attachment attachment = std::move(*state_->attachment);
        state_->attachment.reset();
        attachment.Detach();
    }
}

bool Connection::Connected() const {
    return state_->attachment.has_value();
}

bool Connection::Lost() const {
    return state_->lost;
}

void Connection::StartTransaction(const TTransactionDesc& desc) {
    // A second StartTransaction while one is active throws, whatever identifier it carries.
    if (state_->explicitTransaction) {
        throw FirebirdError("já existe uma transação ativa nesta conexão");
    }
    state_->explicitTransaction.emplace(
        state_->Noting([this] { return state_->Attached().StartTransaction(state_->options); }));
    // The identifier is recorded only after the engine has started the transaction, so a failed
    // start leaves none active.
    state_->explicitId = desc.TransactionID;
}

void Connection::Commit(const TTransactionDesc& desc) {
    if (!state_->explicitTransaction || state_->explicitId != desc.TransactionID) {
        throw FirebirdError("a transação " + std::to_string(desc.TransactionID) + " não está ativa");
    }
    // Whatever the outcome, the transaction is over for this connection: a
    // failed commit rolls back as the guard goes.
    std::optional<Transaction> transaction = std::move(state_->explicitTransaction);
    state_->explicitTransaction.reset();
    state_->Noting([&transaction] {
        transaction->Commit();
        return 0;
    });
    // Reached only when the commit did not throw.
    ++state_->contagem.commits;
}

void Connection::Rollback(const TTransactionDesc& /*desc*/) {
    // There is at most one explicit transaction: whatever its identifier, it
    // ends here, so a caller that lost track of it never leaves locks behind.
    if (!state_->explicitTransaction) return;
    std::optional<Transaction> transaction = std::move(state_->explicitTransaction);
    state_->explicitTransaction.reset();
    state_->Noting([&transaction] {
        transaction->Rollback();
        return 0;
    });
}

Connection::Contagem Connection::Contadores() const {
    return state_->contagem;
}

bool Connection::InTransaction() const {
    return state_->explicitTransaction.has_value();
}

void Connection::SetSavesHeld(bool held) {
    state_->savesHeld = held;
}

bool Connection::SavesHeld() const {
    // A flag left set after the explicit transaction ends reads as false, so callers need not
    // clear it on commit or rollback.
    return state_->savesHeld && state_->explicitTransaction.has_value();
}

void Connection::SetSaving(bool saving) {
    state_->saving = saving;
}

bool Connection::Saving() const {
    return state_->saving;
}

RowSet Connection::Select(const std::string& sql, const std::vector<Value>& params) {
    // SelectIn is kept separate so Noting wraps the whole transaction, including its start and
    // commit.
    return state_->Noting([&] { return SelectIn(sql, params); });
}

RowSet Connection::SelectIn(const std::string& sql, const std::vector<Value>& params) {
    return state_->InTransaction([&](Transaction& transaction) {
        Statement& statement = state_->Prepared(sql, transaction);
        statement.SetParams(params);
        RowSet out;
        out.columns = statement.Columns();
        std::map<std::string, int> seen;
        for (ColumnInfo& c : out.columns) {
            // Duplicate names get a per-name counter: the first COO stays COO, the second becomes
            // COO_1, the third COO_2.
            int n = seen[c.name]++;
            if (n > 0) {
                const std::string suffix = std::to_string(n);
                c.name.push_back('_');
                c.name.append(suffix);
            }
        }
        // Non-SELECT text is executed and returns a RowSet with columns but no rows.
        if (statement.IsSelect()) {
            ResultSet rows = statement.Open(transaction);
            while (rows.Next()) {
                std::vector<Value> row(out.columns.size());
                // Each row has exactly one value per column read from Columns().
                for (std::size_t i = 0; i < row.size(); ++i) row[i] = rows.Get(i);
                out.rows.push_back(std::move(row));
            }
            rows.Close();
        } else {
            statement.Execute(transaction);
        }
        return out;
    });
}

std::uint64_t Connection::Execute(const std::string& sql, const std::vector<Value>& params) {
    return state_->Noting([&] {
        return state_->InTransaction([&](Transaction& transaction) {
            Statement& statement = state_->Prepared(sql, transaction);
            statement.SetParams(params);
            // The value returned is what Statement::Execute reports; the provider treats zero as
            // no row found.
            return statement.Execute(transaction);
        });
    });
}

void Connection::Prepare(const std::string& sql) {
    state_->Noting([&] {
        return state_->InTransaction([&](Transaction& transaction) {
            // Preparing happens inside a transaction that InTransaction starts and commits, and
            // the statement counter rises as for Select and Execute.
            state_->Prepared(sql, transaction);
            return 0;
        });
    });
}

void Connection::SetLockWait(bool wait, int timeoutSeconds) {
    // Options are read only when a transaction is started, so an explicit transaction already
    // active keeps its old lock behaviour.
    state_->options.waitOnLocks = wait;
    state_->options.lockTimeoutSeconds = timeoutSeconds;
}

}  // namespace db
