#include "tools/db/DatabaseCreator.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "data/firebird/Attachment.h"
#include "data/firebird/FirebirdError.h"
#include "tools/db/DemoData.h"
#include "tools/db/EmbeddedScripts.h"
#include "tools/db/SqlScriptSplitter.h"

namespace dbtools {
namespace {

void CheckLocalTarget(const std::string& database) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path path(database);
    if (fs::exists(path, ec)) {
        throw db::FirebirdError("Database file " + database +
                                " already exists: remove it or choose another path");
    }
    fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) {
        throw db::FirebirdError("Folder " + folder.string() + " of database " + database +
                                " does not exist: create it first");
    }
}

std::vector<SqlStatement> SchemaStatements() {
    std::vector<SqlStatement> statements;
    for (SqlStatement& statement : SqlScriptSplitter::Split(SchemaScript())) {
        if (SqlScriptSplitter::IsDatabaseCommand(statement.text)) {
            throw db::FirebirdError("schema.sql, line " + std::to_string(statement.line) +
                                    ": the script must not create, drop or connect to a database");
        }
        if (!SqlScriptSplitter::IsClientCommand(statement.text)) statements.push_back(std::move(statement));
    }
    return statements;
}

// Building needs no fsync per statement: a crash leaves a half-made file either way.
db::Attachment CreateEmpty(const db::ConnectParams& params) {
    try {
        return db::Attachment::Create(params, "WIN1252", false);
    } catch (const db::FirebirdError& e) {
        // Only the server can see its own files; its reason names the case.
        std::string reason = "Cannot create database " + params.database + ": " + e.what();
        if (reason.find("File exists") != std::string::npos ||
            reason.find("file exists") != std::string::npos) {
            throw db::FirebirdError("Database file " + params.database +
                                    " already exists: remove it or choose another path (" + reason + ")");
        }
        throw db::FirebirdError(reason, e.ErrorCode());
    }
}

// Each statement in a transaction of its own, so that the next one sees the tables it made.
void RunSchema(db::Attachment& attachment, const std::vector<SqlStatement>& statements) {
    for (const SqlStatement& statement : statements) {
        try {
            db::Transaction transaction = attachment.StartTransaction();
            attachment.ExecuteImmediate(transaction, statement.text);
            transaction.Commit();
        } catch (const db::FirebirdError& e) {
            throw db::FirebirdError("schema.sql, line " + std::to_string(statement.line) + ": " + e.what(),
                                    e.ErrorCode());
        }
    }
}

}  // namespace

bool IsRemoteDatabase(std::string_view database) {
    size_t colon = database.find(':');
    if (colon == std::string_view::npos) return false;
    // "C:\data\x.fdb" is a local Windows path, not a host called C.
    bool driveLetter = colon == 1 && std::isalpha(static_cast<unsigned char>(database[0])) != 0;
    return !driveLetter;
}

std::string ResolvePassword(const CreateOptions& options) {
    if (!options.password.empty()) return options.password;
    const char* env = std::getenv("ISC_PASSWORD");
    if (env != nullptr && *env != '\0') return env;
    return std::string(kDefaultPassword);
}

void CreateDatabase(const CreateOptions& options) {
    if (options.database.empty()) throw db::FirebirdError("No database path given");
    DemoSettings demo{options.satLibrary.empty() ? std::string(kDefaultSatLibrary) : options.satLibrary,
                      options.printerPort.empty() ? std::string(kDefaultPrinterPort) : options.printerPort};
    if (options.demo) CheckDemoSettings(demo);
    std::vector<SqlStatement> statements = SchemaStatements();
    if (!IsRemoteDatabase(options.database)) CheckLocalTarget(options.database);

    const db::ConnectParams params{options.database, options.user.empty() ? "SYSDBA" : options.user,
                                   ResolvePassword(options)};
    {
        db::Attachment attachment = CreateEmpty(params);
        try {
            RunSchema(attachment, statements);
            if (options.demo) LoadDemoData(attachment, demo);
        } catch (const std::exception& e) {
            // A half-built database would look usable later; take it away again.
            try {
                attachment.Drop();
            } catch (const std::exception&) {
                throw db::FirebirdError(std::string(e.what()) + "; the half-built database " +
                                        options.database + " could not be removed: delete it by hand");
            }
            throw;
        }
    }
    if (options.forcedWrites) {
        try {
            db::Attachment::Open(params, true).Detach();
        } catch (const db::FirebirdError& e) {
            throw db::FirebirdError("Database " + options.database +
                                    " was created, but synchronous writes could not be switched on (" +
                                    e.what() + "); run gfix -write sync on it");
        }
    }
}

}  // namespace dbtools
