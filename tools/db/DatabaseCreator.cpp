#include "tools/db/DatabaseCreator.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "tools/db/DatabaseError.h"
#include "tools/db/DemoData.h"
#include "tools/db/EmbeddedScripts.h"
#include "tools/db/FirebirdSession.h"
#include "tools/db/SqlScriptSplitter.h"

namespace dbtools {
namespace {

void CheckLocalTarget(const std::string& database) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path path(database);
    if (fs::exists(path, ec)) {
        throw DatabaseError("Database file " + database +
                            " already exists: remove it or choose another path");
    }
    fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) {
        throw DatabaseError("Folder " + folder.string() + " of database " + database +
                            " does not exist: create it first");
    }
}

std::vector<SqlStatement> SchemaStatements() {
    std::vector<SqlStatement> statements;
    for (SqlStatement& statement : SqlScriptSplitter::Split(SchemaScript())) {
        if (SqlScriptSplitter::IsDatabaseCommand(statement.text)) {
            throw DatabaseError("schema.sql, line " + std::to_string(statement.line) +
                                ": the script must not create, drop or connect to a database");
        }
        if (!SqlScriptSplitter::IsClientCommand(statement.text)) statements.push_back(std::move(statement));
    }
    return statements;
}

FirebirdSession CreateEmpty(const ConnectionParams& params) {
    try {
        return FirebirdSession::Create(params);
    } catch (const DatabaseError& e) {
        // Only the server can see its own files; its reason names the case.
        std::string reason = e.what();
        if (reason.find("File exists") != std::string::npos ||
            reason.find("file exists") != std::string::npos) {
            throw DatabaseError("Database file " + params.database +
                                " already exists: remove it or choose another path (" + reason + ")");
        }
        throw;
    }
}

void RunSchema(FirebirdSession& session, const std::vector<SqlStatement>& statements) {
    for (const SqlStatement& statement : statements) {
        try {
            session.Execute(statement.text);
        } catch (const DatabaseError& e) {
            throw DatabaseError("schema.sql, line " + std::to_string(statement.line) + ": " + e.what());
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
    if (options.database.empty()) throw DatabaseError("No database path given");
    DemoSettings demo{options.satLibrary.empty() ? std::string(kDefaultSatLibrary) : options.satLibrary,
                      options.printerPort.empty() ? std::string(kDefaultPrinterPort) : options.printerPort};
    if (options.demo) CheckDemoSettings(demo);
    std::vector<SqlStatement> statements = SchemaStatements();
    if (!IsRemoteDatabase(options.database)) CheckLocalTarget(options.database);

    ConnectionParams params{options.database, options.user.empty() ? "SYSDBA" : options.user,
                            ResolvePassword(options)};
    // Building needs no fsync per statement: a crash leaves a half-made file either way.
    params.forcedWrites = 0;
    {
        FirebirdSession session = CreateEmpty(params);
        try {
            RunSchema(session, statements);
            if (options.demo) LoadDemoData(session, demo);
        } catch (const std::exception& e) {
            // A half-built database would look usable later; take it away again.
            try {
                session.DropDatabase();
            } catch (const std::exception&) {
                throw DatabaseError(std::string(e.what()) + "; the half-built database " + options.database +
                                    " could not be removed: delete it by hand");
            }
            throw;
        }
    }
    if (options.forcedWrites) {
        params.forcedWrites = 1;
        try {
            FirebirdSession::Attach(params);
        } catch (const DatabaseError& e) {
            throw DatabaseError("Database " + options.database +
                                " was created, but synchronous writes could not be switched on (" + e.what() +
                                "); run gfix -write sync on it");
        }
    }
}

}  // namespace dbtools
