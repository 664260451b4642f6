/*
 * Wraps Firebird's object API behind one attachment with at most one session-wide transaction.
 * Create and Attach build the parameter block and open the database. Execute and Query both go
 * through Impl::Run, which binds every parameter as a UTF-8 VARCHAR, turns each non-blob output
 * column into VARCHAR so that every value comes back as text, and reads blobs whole. Each driver
 * call runs under Impl::Call with a fresh status, and driver errors become DatabaseError. Without
 * StartTransaction each statement gets its own transaction, committed on success and rolled back
 * on failure, and the destructor rolls back whatever is still open and detaches.
 */
#include "tools/db/FirebirdSession.h"

#include <firebird/Interface.h>

#include <cstdint>
#include <cstring>
#include <utility>

#include "tools/db/DatabaseError.h"

namespace dbtools {
namespace {

using Firebird::FbException;
using Firebird::IAttachment;
using Firebird::IBlob;
using Firebird::IMaster;
using Firebird::IMessageMetadata;
using Firebird::IMetadataBuilder;
using Firebird::IProvider;
using Firebird::IResultSet;
using Firebird::IStatement;
using Firebird::ITransaction;
using Firebird::IUtil;
using Firebird::IXpbBuilder;
using Firebird::ThrowStatusWrapper;

constexpr unsigned kDialect = 3;
constexpr unsigned kCharsetNone = 0;
constexpr unsigned kCharsetUtf8 = 4;       // the connection's character set id
constexpr unsigned kMaxVarying = 32765;    // largest VARCHAR message field, in bytes
// Every output column that is neither text nor blob gets a VARCHAR of this many bytes.
constexpr unsigned kNumberTextBytes = 64;  // room for any number or date as text
constexpr int kPageSize = 8192;

// A status object for one call chain; disposed when the guard goes.
class StatusGuard {
  public:
    explicit StatusGuard(IMaster* master) : wrapper_(master->getStatus()) {}
    // The status comes from the master interface and is disposed rather than released, on every
    // exit path.
    ~StatusGuard() { wrapper_.dispose(); }
    StatusGuard(const StatusGuard&) = delete;
    StatusGuard& operator=(const StatusGuard&) = delete;
    ThrowStatusWrapper* get() { return &wrapper_; }

  private:
    ThrowStatusWrapper wrapper_;
};

// Reference-counted Firebird objects released when the holder goes.
template <class T>
class Ref {
  public:
    Ref() = default;
    explicit Ref(T* p) : p_(p) {}
    // Takes over one reference without adding one and releases it once; copying is disabled so a
    // second release cannot happen.
    ~Ref() {
        if (p_ != nullptr) p_->release();
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* operator->() const { return p_; }
    T* get() const { return p_; }

  private:
    T* p_ = nullptr;
};

std::string ErrorText(IUtil* util, const FbException& e) {
    char buffer[2048];
    // The formatted driver message is cut to fit the 2048-byte buffer.
    util->formatStatus(buffer, sizeof buffer, e.getStatus());
    return buffer;
}

struct DpbHolder {
    IXpbBuilder* dpb;
    // Disposes the builder on every exit from Open, including a thrown error, after the engine has
    // read its buffer.
    ~DpbHolder() { dpb->dispose(); }
};

// Builds a message of VARCHAR fields (UTF-8) over the given metadata, one per column.
IMessageMetadata* AsTextMessage(ThrowStatusWrapper* st, IMessageMetadata* meta,
                                const std::vector<unsigned>& lengths) {
    // Starts from the statement's own metadata so the field count matches. The returned metadata
    // is a new reference that the caller must release.
    Ref<IMetadataBuilder> builder(meta->getBuilder(st));
    for (unsigned i = 0; i < lengths.size(); ++i) {
        // SQL_VARYING + 1 sets the nullable flag, so each field gets a null indicator.
        builder->setType(st, i, SQL_VARYING + 1);
        builder->setLength(st, i, lengths[i]);
        builder->setCharSet(st, i, kCharsetUtf8);
        builder->setScale(st, i, 0);
    }
    return builder->getMetadata(st);
}

}  // namespace

struct FirebirdSession::Impl {
    // Master, util and dispatcher are fetched when the Impl is built; of these, only the provider
    // is released in the destructor.
    IMaster* master = Firebird::fb_get_master_interface();
    IUtil* util = master->getUtilInterface();
    IProvider* provider = master->getDispatcher();
    IAttachment* attachment = nullptr;
    ITransaction* transaction = nullptr;
    std::string database;

    // Rolls back an open transaction and then detaches. When either call throws, that interface is
    // released instead, so the reference is not kept, and nothing thrown leaves the destructor.
    ~Impl() {
        StatusGuard status(master);
        try {
            if (transaction != nullptr) transaction->rollback(status.get());
        } catch (...) {
            if (transaction != nullptr) transaction->release();
        }
        try {
            if (attachment != nullptr) attachment->detach(status.get());
        } catch (...) {
            if (attachment != nullptr) attachment->release();
        }
        provider->release();
    }

    // Runs f with a fresh status; a driver error becomes a DatabaseError that names `what`.
    template <class F>
    auto Call(const std::string& what, F&& f) {
        // A new status for every call, so an error left in one call cannot surface in the next;
        // the value of f is returned unchanged.
        StatusGuard status(master);
        try {
            return f(status.get());
        } catch (const FbException& e) {
            throw DatabaseError(what + ": " + ErrorText(util, e));
        }
    }

    void Open(const ConnectionParams& params, bool create) {
        database = params.database;
        Call(std::string(create ? "Cannot create database " : "Cannot open database ") + database,
             [&](ThrowStatusWrapper* st) {
                 DpbHolder holder{util->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0)};
                 IXpbBuilder* dpb = holder.dpb;
                 dpb->insertString(st, isc_dpb_user_name, params.user.c_str());
                 // An empty password is left out of the parameter block entirely.
                 if (!params.password.empty())
                     dpb->insertString(st, isc_dpb_password, params.password.c_str());
                 dpb->insertString(st, isc_dpb_lc_ctype, "UTF8");
                 // -1 adds nothing, which keeps the database's own setting.
                 if (params.forcedWrites >= 0) dpb->insertInt(st, isc_dpb_force_write, params.forcedWrites);
                 if (create) {
                     // Page size, dialect and default character set are given only when a new
                     // database is created.
                     dpb->insertInt(st, isc_dpb_page_size, kPageSize);
                     dpb->insertInt(st, isc_dpb_sql_dialect, kDialect);
                     dpb->insertString(st, isc_dpb_set_db_charset, "WIN1252");
                     attachment = provider->createDatabase(st, database.c_str(), dpb->getBufferLength(st),
                                                           dpb->getBuffer(st));
                 } else {
                     attachment = provider->attachDatabase(st, database.c_str(), dpb->getBufferLength(st),
                                                           dpb->getBuffer(st));
                 }
             });
    }

    ITransaction* Begin(ThrowStatusWrapper* st) {
        // Read committed with record versions: each statement sees rows committed before it ran,
        // and a lock conflict waits instead of failing at once.
        static const unsigned char kTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                             isc_tpb_rec_version, isc_tpb_wait};
        return attachment->startTransaction(st, sizeof kTpb, kTpb);
    }

    void RequireAttachment() const {
        if (attachment == nullptr) throw DatabaseError("No database attached");
    }

    // Fills an input message with the texts; `buffer` must outlive the execution.
    IMessageMetadata* BindTexts(ThrowStatusWrapper* st, IStatement* stmt, const Row& params,
                                std::vector<unsigned char>& buffer) {
        Ref<IMessageMetadata> declared(stmt->getInputMetadata(st));
        unsigned count = declared->getCount(st);
        // The count must match the ? markers exactly; an UPDATE with two markers takes exactly two
        // texts.
        if (count != params.size()) {
            throw DatabaseError("The statement takes " + std::to_string(count) + " parameter(s), " +
                                std::to_string(params.size()) + " given");
        }
        if (count == 0) return nullptr;
        std::vector<unsigned> lengths;
        for (const auto& p : params) {
            size_t size = p ? p->size() : 0;
            if (size > kMaxVarying) throw DatabaseError("Parameter text longer than 32765 bytes");
            // A NULL or empty text still gets a one-byte field, so {"abc", nullopt} gives lengths
            // {3, 1}.
            lengths.push_back(size == 0 ? 1u : static_cast<unsigned>(size));
        }
        IMessageMetadata* meta = AsTextMessage(st, declared.get(), lengths);
        // Zero-filled, so a NULL field holds no stale bytes.
        buffer.assign(meta->getMessageLength(st), 0);
        for (unsigned i = 0; i < count; ++i) {
            // The null indicator is -1 for NULL and 0 for a value. A VARCHAR field is a two-byte
            // length followed by the bytes.
            int16_t null = params[i] ? 0 : -1;
            std::memcpy(&buffer[meta->getNullOffset(st, i)], &null, sizeof null);
            if (params[i]) {
                // The cast cannot cut the length, because the size was checked against kMaxVarying
                // above.
                auto len = static_cast<uint16_t>(params[i]->size());
                unsigned char* field = &buffer[meta->getOffset(st, i)];
                std::memcpy(field, &len, sizeof len);
                std::memcpy(field + sizeof len, params[i]->data(), len);
            }
        }
        return meta;
    }

    std::string ReadBlob(ThrowStatusWrapper* st, ITransaction* tra, ISC_QUAD id) {
        IBlob* blob = attachment->openBlob(st, tra, &id, 0, nullptr);
        std::string out;
        char chunk[8192];
        try {
            for (;;) {
                unsigned got = 0;
                // RESULT_SEGMENT means the chunk filled before the segment ended, so both results
                // are appended. Any other result ends the loop.
                int rc = blob->getSegment(st, sizeof chunk, chunk, &got);
                if (rc == Firebird::IStatus::RESULT_OK || rc == Firebird::IStatus::RESULT_SEGMENT) {
                    out.append(chunk, got);
                } else {
                    break;
                }
            }
            blob->close(st);
        } catch (...) {
            // On a driver error the blob reference is released before the error goes on.
            blob->release();
            throw;
        }
        return out;
    }

    std::vector<Row> Run(std::string_view sql, const Row& params, bool wantRows) {
        RequireAttachment();
        std::string text(sql);
        // The error message quotes at most the first 200 characters of the SQL.
        return Call("Statement failed (" + text.substr(0, 200) + ")", [&](ThrowStatusWrapper* st) {
            std::vector<Row> rows;
            // Uses the session transaction when one is open. Otherwise it begins one here that
            // only this call commits or rolls back.
            ITransaction* own = transaction == nullptr ? Begin(st) : nullptr;
            ITransaction* tra = own != nullptr ? own : transaction;
            try {
                Ref<IStatement> stmt(attachment->prepare(st, tra, 0, text.c_str(), kDialect,
                                                         IStatement::PREPARE_PREFETCH_METADATA));
                std::vector<unsigned char> in;
                Ref<IMessageMetadata> inMeta(BindTexts(st, stmt.get(), params, in));
                Ref<IMessageMetadata> declaredOut(stmt->getOutputMetadata(st));
                unsigned columns = declaredOut->getCount(st);
                // Calls through Execute and statements without result columns skip the cursor, so
                // rows a SELECT would yield are never read.
                if (!wantRows || columns == 0) {
                    stmt->execute(st, tra, inMeta.get(), in.empty() ? nullptr : in.data(), nullptr, nullptr);
                } else {
                    std::vector<unsigned> lengths;
                    std::vector<bool> isBlob;
                    std::vector<bool> isText;
                    for (unsigned i = 0; i < columns; ++i) {
                        // Masking with ~1u drops the nullable flag, so the type compares equal
                        // whether or not the column accepts NULL.
                        unsigned type = declaredOut->getType(st, i) & ~1u;
                        isBlob.push_back(type == SQL_BLOB);
                        unsigned declaredLength = declaredOut->getLength(st, i);
                        bool text = type == SQL_TEXT || type == SQL_VARYING;
                        isText.push_back(text);
                        // Text columns keep their declared byte length; numbers and dates get
                        // kNumberTextBytes.
                        lengths.push_back(text ? declaredLength : kNumberTextBytes);
                    }
                    // Blobs keep their own type so that they can be read whole.
                    Ref<IMetadataBuilder> builder(declaredOut->getBuilder(st));
                    for (unsigned i = 0; i < columns; ++i) {
                        if (isBlob[i]) continue;
                        builder->setType(st, i, SQL_VARYING + 1);
                        builder->setLength(st, i, lengths[i]);
                        // Numbers and dates come as ASCII; only real texts need four bytes a character.
                        builder->setCharSet(st, i, isText[i] ? kCharsetUtf8 : kCharsetNone);
                        builder->setScale(st, i, 0);
                    }
                    Ref<IMessageMetadata> outMeta(builder->getMetadata(st));
                    std::vector<unsigned char> out(outMeta->getMessageLength(st));
                    Ref<IResultSet> cursor(stmt->openCursor(
                        st, tra, inMeta.get(), in.empty() ? nullptr : in.data(), outMeta.get(), 0));
                    // fetchNext returns RESULT_OK for each row and another value once the cursor
                    // is exhausted.
                    while (cursor->fetchNext(st, out.data()) == Firebird::IStatus::RESULT_OK) {
                        Row row;
                        for (unsigned i = 0; i < columns; ++i) {
                            int16_t null = 0;
                            std::memcpy(&null, &out[outMeta->getNullOffset(st, i)], sizeof null);
                            if (null != 0) {
                                row.push_back(std::nullopt);
                            } else if (isBlob[i]) {
                                // A blob field holds only the blob's id. Its contents are read
                                // through the same transaction.
                                ISC_QUAD id;
                                std::memcpy(&id, &out[outMeta->getOffset(st, i)], sizeof id);
                                row.push_back(ReadBlob(st, tra, id));
                            } else {
                                uint16_t len = 0;
                                const unsigned char* field = &out[outMeta->getOffset(st, i)];
                                std::memcpy(&len, field, sizeof len);
                                row.emplace_back(
                                    std::string(reinterpret_cast<const char*>(field + sizeof len), len));
                            }
                        }
                        rows.push_back(std::move(row));
                    }
                    cursor->close(st);
                }
                // The own transaction is committed only after every row and blob has been read.
                if (own != nullptr) own->commit(st);
            } catch (...) {
                if (own != nullptr) {
                    // A separate status, so a failing rollback cannot replace the original error,
                    // which is rethrown and converted by Call.
                    StatusGuard quiet(master);
                    try {
                        own->rollback(quiet.get());
                    } catch (...) {
                        // If the rollback throws, the transaction reference is released instead.
                        own->release();
                    }
                }
                throw;
            }
            return rows;
        });
    }
};

FirebirdSession::FirebirdSession(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is complete, so unique_ptr can destroy it.
FirebirdSession::FirebirdSession(FirebirdSession&&) noexcept = default;
FirebirdSession& FirebirdSession::operator=(FirebirdSession&&) noexcept = default;
FirebirdSession::~FirebirdSession() = default;

FirebirdSession FirebirdSession::Create(const ConnectionParams& params) {
    // If Open throws, this Impl is destroyed with nothing attached, and only its provider is
    // released.
    auto impl = std::make_unique<Impl>();
    impl->Open(params, true);
    return FirebirdSession(std::move(impl));
}

FirebirdSession FirebirdSession::Attach(const ConnectionParams& params) {
    auto impl = std::make_unique<Impl>();
    impl->Open(params, false);
    return FirebirdSession(std::move(impl));
}

void FirebirdSession::Execute(std::string_view sql, const Row& params) {
    impl_->Run(sql, params, false);
}

std::vector<Row> FirebirdSession::Query(std::string_view sql, const Row& params) {
    return impl_->Run(sql, params, true);
}

void FirebirdSession::StartTransaction() {
    impl_->RequireAttachment();
    // Only one session transaction at a time; a second StartTransaction throws until Commit or
    // Rollback.
    if (impl_->transaction != nullptr) throw DatabaseError("A transaction is already open");
    impl_->transaction =
        impl_->Call("Cannot start a transaction", [&](ThrowStatusWrapper* st) { return impl_->Begin(st); });
}

void FirebirdSession::Commit() {
    if (impl_->transaction == nullptr) throw DatabaseError("No transaction to commit");
    // The pointer is cleared only after a successful commit. On failure it stays set, so Rollback
    // or the destructor can still end the transaction.
    impl_->Call("Commit failed", [&](ThrowStatusWrapper* st) { impl_->transaction->commit(st); });
    impl_->transaction = nullptr;
}

void FirebirdSession::Rollback() {
    if (impl_->transaction == nullptr) return;
    // Cleared before the call, so a failed rollback is not tried again and a new transaction can
    // be started.
    ITransaction* tra = std::exchange(impl_->transaction, nullptr);
    impl_->Call("Rollback failed", [&](ThrowStatusWrapper* st) { tra->rollback(st); });
}

void FirebirdSession::DropDatabase() {
    impl_->RequireAttachment();
    // Any open session transaction is rolled back first; this does nothing when none is open.
    Rollback();
    impl_->Call("Cannot drop database " + impl_->database,
                [&](ThrowStatusWrapper* st) { impl_->attachment->dropDatabase(st); });
    // With the attachment gone, the destructor does not detach, and every later Execute, Query or
    // StartTransaction throws "No database attached".
    impl_->attachment = nullptr;
}

}  // namespace dbtools
