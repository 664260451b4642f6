/*
 * Wraps a prepared Firebird statement and its cursors. Construction prepares the SQL and sizes
 * zeroed input and output buffers from the server's metadata. Parameters are held as Values and
 * written into the input buffer only at Execute or Open. A ResultSet keeps a pointer to the
 * Statement's Impl and fetches every row into that same output buffer. So the Statement must
 * outlive its result sets, and each new fetch or run overwrites the previous row.
 */
#include "data/firebird/Statement.h"

#include "data/firebird/FirebirdError.h"
#include "data/firebird/Transaction.h"
#include "data/firebird/detail/StatementImpl.h"

namespace db {

struct Statement::Impl {
    Firebird::IAttachment* attachment = nullptr;
    Firebird::IStatement* statement = nullptr;
    detail::Message input;
    detail::Message output;
    std::vector<Value> params;
    bool select = false;

    // Metadata and the statement are each owned once; on a failed free, release drops the
    // reference anyway, because a destructor cannot throw.
    ~Impl() {
        if (input.metadata) input.metadata->release();
        if (output.metadata) output.metadata->release();
        if (statement) {
            detail::Status status;
            statement->free(&status);
            if (status.get()->getState() & Firebird::IStatus::STATE_ERRORS) statement->release();
        }
    }

    // Every parameter is rewritten on each run, using the given transaction and the attachment, so
    // the buffer reflects the latest SetParam/SetParams.
    void Bind(Firebird::ITransaction* transaction) {
        for (unsigned i = 0; i < params.size(); ++i) {
            detail::WriteValue(input, i, params[i], attachment, transaction);
        }
    }
};

struct ResultSet::Impl {
    // Points into the Statement's Impl, which stays put when the Statement is moved because Impl
    // is held by a unique_ptr.
    Statement::Impl* statement = nullptr;
    Firebird::ITransaction* transaction = nullptr;
    Firebird::IResultSet* cursor = nullptr;

    ~Impl() {
        if (cursor) {
            detail::Status status;
            cursor->close(&status);
            if (status.get()->getState() & Firebird::IStatus::STATE_ERRORS) cursor->release();
        }
    }
};

namespace {

void Allocate(detail::Message& message, Firebird::IMessageMetadata* metadata) {
    detail::Status status;
    message.metadata = metadata;
    unsigned length = metadata->getMessageLength(&status);
    detail::Check(status);
    // The buffer is zero-filled to the metadata's message length, and columns are described once
    // here for later reads.
    message.buffer.assign(length, 0);
    message.columns = detail::Describe(metadata);
}

}  // namespace

Statement::Statement(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
                     const std::string& sql)
    : impl_(std::make_unique<Impl>()) {
    detail::Status status;
    impl_->attachment = attachment;
    impl_->statement = attachment->prepare(&status, transaction, static_cast<unsigned>(sql.size()),
                                           sql.c_str(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    detail::Check(status);
    Allocate(impl_->input, impl_->statement->getInputMetadata(&status));
    detail::Check(status);
    Firebird::IMessageMetadata* out = impl_->statement->getOutputMetadata(&status);
    detail::Check(status);
    Allocate(impl_->output, out);
    unsigned type = impl_->statement->getType(&status);
    detail::Check(status);
    // Both plain SELECT and SELECT ... FOR UPDATE count as cursor-returning.
    impl_->select = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
    // One slot per "?" mark, each starting as a default Value until set.
    impl_->params.assign(impl_->input.columns.size(), Value{});
}

Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;
Statement::~Statement() = default;

std::size_t Statement::ParamCount() const {
    return impl_->params.size();
}

const std::vector<ColumnInfo>& Statement::Columns() const {
    return impl_->output.columns;
}

bool Statement::IsSelect() const {
    return impl_->select;
}

void Statement::SetParam(std::size_t index, const Value& value) {
    // The message counts from 1, so index 0 of a two-parameter statement is reported as parameter
    // 1, and index 2 is rejected.
    if (index >= impl_->params.size()) {
        throw FirebirdError("o parâmetro " + std::to_string(index + 1) + " não existe (o comando tem " +
                            std::to_string(impl_->params.size()) + ")");
    }
    impl_->params[index] = value;
}

void Statement::SetParams(const std::vector<Value>& values) {
    // The whole list must match the parameter count exactly; a shorter list is refused rather than
    // padded.
    if (values.size() != impl_->params.size()) {
        throw FirebirdError("o comando recebe " + std::to_string(impl_->params.size()) +
                            " parâmetros; foram dados " + std::to_string(values.size()));
    }
    impl_->params = values;
}

std::uint64_t Statement::Execute(Transaction& transaction) {
    Firebird::ITransaction* t = transaction.Handle();
    if (!t) throw FirebirdError("não há transação ativa");
    impl_->Bind(t);
    detail::Status status;
    // An output message is passed only when the statement has output columns; then their values
    // land in the shared output buffer.
    bool hasOutput = !impl_->output.columns.empty();
    impl_->statement->execute(&status, t, impl_->input.metadata, impl_->input.buffer.data(),
                              hasOutput ? impl_->output.metadata : nullptr,
                              hasOutput ? impl_->output.buffer.data() : nullptr);
    detail::Check(status);
    std::uint64_t affected = impl_->statement->getAffectedRecords(&status);
    detail::Check(status);
    return affected;
}

ResultSet Statement::Open(Transaction& transaction) {
    Firebird::ITransaction* t = transaction.Handle();
    if (!t) throw FirebirdError("não há transação ativa");
    impl_->Bind(t);
    detail::Status status;
    auto rs = std::make_unique<ResultSet::Impl>();
    rs->statement = impl_.get();
    rs->transaction = t;
    rs->cursor = impl_->statement->openCursor(&status, t, impl_->input.metadata, impl_->input.buffer.data(),
                                              impl_->output.metadata, 0);
    detail::Check(status);
    return ResultSet(std::move(rs));
}

ResultSet::ResultSet(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ResultSet::ResultSet(ResultSet&&) noexcept = default;
ResultSet& ResultSet::operator=(ResultSet&&) noexcept = default;
ResultSet::~ResultSet() = default;

bool ResultSet::Next() {
    if (!impl_ || !impl_->cursor) return false;
    detail::Status status;
    // Each fetch overwrites the statement's output buffer, so values from the previous row must be
    // read with Get before calling Next again.
    int result = impl_->cursor->fetchNext(&status, impl_->statement->output.buffer.data());
    detail::Check(status);
    // A result other than RESULT_OK, such as end of data, yields false; a closed or moved-from set
    // also gives false.
    return result == Firebird::IStatus::RESULT_OK;
}

Value ResultSet::Get(std::size_t column) const {
    if (column >= impl_->statement->output.columns.size()) {
        throw FirebirdError("a coluna " + std::to_string(column + 1) + " não existe");
    }
    return detail::ReadValue(impl_->statement->output, static_cast<unsigned>(column),
                             impl_->statement->attachment, impl_->transaction);
}

std::size_t ResultSet::ColumnCount() const {
    return impl_->statement->output.columns.size();
}

// After a successful close the cursor has been released by the engine, so the pointer is cleared.
// On failure it is released by hand, cleared, and then the error is thrown, so the destructor does
// not close it twice.
void ResultSet::Close() {
    if (!impl_ || !impl_->cursor) return;
    detail::Status status;
    impl_->cursor->close(&status);
    if (status.get()->getState() & Firebird::IStatus::STATE_ERRORS) {
        impl_->cursor->release();
        impl_->cursor = nullptr;
        detail::Check(status);
    }
    impl_->cursor = nullptr;
}

}  // namespace db
