/*
 * Ends Firebird transactions: Commit and Rollback end one explicitly, and the deleter rolls back
 * one still active when its owner is destroyed.
 */
#include "data/firebird/Transaction.h"

#include "data/firebird/FirebirdError.h"
#include "data/firebird/detail/FirebirdApi.h"

namespace db {

void Transaction::Deleter::operator()(Firebird::ITransaction* t) const noexcept {
    detail::Status status;
    t->rollback(&status);
    if (status.get()->getState() & Firebird::IStatus::STATE_ERRORS) t->release();
}

Transaction::Transaction(Transaction&&) noexcept = default;
Transaction& Transaction::operator=(Transaction&&) noexcept = default;
Transaction::~Transaction() = default;

void Transaction::Commit() {
    // If commit fails, Check throws while the handle is still owned, so the destructor rolls the
    // transaction back.
    if (!handle_) throw FirebirdError("não há transação ativa para confirmar");
    detail::Status status;
    handle_->commit(&status);
    detail::Check(status);
    handle_.release();  // commit released the interface
}

void Transaction::Rollback() {
    // Calling it again after the transaction has ended does nothing.
    if (!handle_) return;
    detail::Status status;
    handle_->rollback(&status);
    if (status.get()->getState() & Firebird::IStatus::STATE_ERRORS) {
        handle_.reset();  // the deleter tries once more and releases
        detail::Check(status);
    }
    handle_.release();
}

}  // namespace db
