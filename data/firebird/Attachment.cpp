/*
 * Opens, creates, drops and detaches Firebird attachments, and starts transactions, prepares
 * statements and runs immediate SQL on them. Open and Create both fill the same connection block
 * (user, password, UTF8, dialect 3), then add their own options. Each call builds a fresh status
 * and turns a reported error into an exception through detail::Check. Ownership of the engine's
 * IAttachment sits in a unique_ptr, and its deleter detaches it.
 */
#include "data/firebird/Attachment.h"

#include "data/firebird/FirebirdError.h"
#include "data/firebird/detail/FirebirdApi.h"

namespace db {

namespace {

// Used both in the connection block and in ExecuteImmediate, so prepared and immediate SQL get the
// same dialect.
constexpr unsigned kDialect = 3;

void FillConnectBlock(detail::ParameterBlock& dpb, const ConnectParams& params) {
    dpb.String(isc_dpb_user_name, params.user);
    dpb.String(isc_dpb_password, params.password);
    dpb.String(isc_dpb_lc_ctype, "UTF8");
    dpb.Int(isc_dpb_sql_dialect, kDialect);
}

Firebird::IProvider* Provider(detail::Status& status) {
    (void)status;
    return detail::Master()->getDispatcher();
}

}  // namespace

// A destructor cannot report a failure, so a failed detach is swallowed, and the interface is
// released directly so its reference is still dropped.
void Attachment::Deleter::operator()(Firebird::IAttachment* a) const noexcept {
    detail::Status status;
    a->detach(&status);
    if (status.get()->getState() & Firebird::IStatus::STATE_ERRORS) a->release();
}

Attachment::Attachment(Attachment&&) noexcept = default;
Attachment& Attachment::operator=(Attachment&&) noexcept = default;
Attachment::~Attachment() = default;

Attachment Attachment::Open(const ConnectParams& params, std::optional<bool> forcedWrites) {
    detail::ParameterBlock dpb(Firebird::IXpbBuilder::DPB);
    FillConnectBlock(dpb, params);
    // Left out when not given, so a plain Open keeps the database's current forced-writes setting.
    if (forcedWrites) dpb.Int(isc_dpb_force_write, *forcedWrites ? 1 : 0);
    detail::Status status;
    Firebird::IProvider* provider = Provider(status);
    Firebird::IAttachment* a =
        provider->attachDatabase(&status, params.database.c_str(), dpb.Length(), dpb.Buffer());
    // The provider is released before Check, so a failed attach does not leak the provider's
    // reference when Check throws.
    provider->release();
    detail::Check(status);
    return Attachment(a);
}

Attachment Attachment::Create(const ConnectParams& params, const std::string& charset, bool forcedWrites) {
    detail::ParameterBlock dpb(Firebird::IXpbBuilder::DPB);
    FillConnectBlock(dpb, params);
    dpb.Int(isc_dpb_page_size, 8192);
    dpb.String(isc_dpb_set_db_charset, charset);
    dpb.Int(isc_dpb_force_write, forcedWrites ? 1 : 0);
    detail::Status status;
    Firebird::IProvider* provider = Provider(status);
    Firebird::IAttachment* a =
        provider->createDatabase(&status, params.database.c_str(), dpb.Length(), dpb.Buffer());
    provider->release();
    detail::Check(status);
    return Attachment(a);
}

Transaction Attachment::StartTransaction(const TransactionOptions& options) {
    if (!handle_) throw FirebirdError("a conexão com o banco de dados está fechada");
    detail::ParameterBlock tpb(Firebird::IXpbBuilder::TPB);
    // The transaction is read committed with record version. Waiting is on or off per the options;
    // waitOnLocks=false ignores any timeout.
    tpb.Tag(options.readOnly ? isc_tpb_read : isc_tpb_write);
    tpb.Tag(isc_tpb_read_committed);
    tpb.Tag(isc_tpb_rec_version);
    tpb.Tag(options.waitOnLocks ? isc_tpb_wait : isc_tpb_nowait);
    // A timeout is added only when waiting. For example, waitOnLocks true with 10 waits at most 10
    // seconds, while 0 waits indefinitely.
    if (options.waitOnLocks && options.lockTimeoutSeconds > 0) {
        tpb.Int(isc_tpb_lock_timeout, options.lockTimeoutSeconds);
    }
    detail::Status status;
    Firebird::ITransaction* t = handle_->startTransaction(&status, tpb.Length(), tpb.Buffer());
    detail::Check(status);
    return Transaction(t);
}

Statement Attachment::Prepare(Transaction& transaction, const std::string& sql) {
    if (!handle_) throw FirebirdError("a conexão com o banco de dados está fechada");
    return Statement(handle_.get(), transaction.Handle(), sql);
}

void Attachment::ExecuteImmediate(Transaction& transaction, const std::string& sql) {
    if (!handle_) throw FirebirdError("a conexão com o banco de dados está fechada");
    detail::Status status;
    // The null messages mean no parameters and no output, so this suits only SQL without "?" marks
    // or results.
    handle_->execute(&status, transaction.Handle(), static_cast<unsigned>(sql.size()), sql.c_str(), kDialect,
                     nullptr, nullptr, nullptr, nullptr);
    detail::Check(status);
}

void Attachment::Detach() {
    if (!handle_) return;
    detail::Status status;
    handle_->detach(&status);
    // On failure, reset runs the deleter, which tries once more and releases, before the error is
    // thrown.
    if (status.get()->getState() & Firebird::IStatus::STATE_ERRORS) {
        handle_.reset();
        detail::Check(status);
    }
    // release() drops ownership without running the deleter, so a detached handle is not detached
    // a second time.
    handle_.release();
}

void Attachment::Drop() {
    if (!handle_) throw FirebirdError("a conexão com o banco de dados está fechada");
    detail::Status status;
    handle_->dropDatabase(&status);
    // On success the engine has released the attachment itself.
    if (!(status.get()->getState() & Firebird::IStatus::STATE_ERRORS)) {
        handle_.release();
        return;
    }
    detail::Check(status);
}

}  // namespace db
