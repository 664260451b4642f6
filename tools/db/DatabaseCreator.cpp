/*
 * Creates a Firebird database from the embedded schema script, optionally with demo data. It also
 * upgrades an existing database by adding whichever objects in issuing::kObjetosDoMonitor it
 * lacks. Both paths split the script with SqlScriptSplitter, refuse database-level commands and
 * drop client commands. Each statement runs in its own transaction, so an error can name its
 * script line. Creation checks everything it can before the server makes the file, and drops the
 * file again if the schema or demo data fails. The upgrade takes each missing object's statement
 * from the same script.
 */
#include "tools/db/DatabaseCreator.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/firebird/Attachment.h"
#include "data/firebird/FirebirdError.h"
#include "data/firebird/Statement.h"
#include "issuing/recuperacao/ObjetosDoMonitor.h"
#include "platform/core/Text.h"
#include "tools/db/DemoData.h"
#include "tools/db/EmbeddedScripts.h"
#include "tools/db/SqlScriptSplitter.h"

namespace dbtools {
namespace {

void CheckLocalTarget(const std::string& database) {
    namespace fs = std::filesystem;
    // With the error code, a path whose existence cannot be checked counts as absent and the
    // server decides later.
    std::error_code ec;
    fs::path path(database);
    if (fs::exists(path, ec)) {
        throw db::FirebirdError("Database file " + database +
                                " already exists: remove it or choose another path");
    }
    // A bare name such as demo.fdb is checked against the current folder.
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
        // Client commands are left out rather than sent; each kept statement keeps its line number
        // for later messages.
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
        // Either capitalisation in the server's text gives the already-exists message. Any other
        // failure keeps the server's error code.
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
            // The script line is added so the failing statement can be found in schema.sql.
            throw db::FirebirdError("schema.sql, line " + std::to_string(statement.line) + ": " + e.what(),
                                    e.ErrorCode());
        }
    }
}

bool Exists(db::Attachment& attachment, const issuing::ObjetoDoMonitor& object) {
    // Tables are looked up in rdb$relations; anything that is not a table is looked up in
    // rdb$indices.
    const char* sql = object.tipo == issuing::ObjetoDoMonitor::Tipo::Tabela
                          ? "select 1 from rdb$relations where rdb$relation_name = ?"
                          : "select 1 from rdb$indices where rdb$index_name = ?";
    db::Transaction transaction = attachment.StartTransaction({.readOnly = true});
    db::Statement query = attachment.Prepare(transaction, sql);
    query.SetParams({std::string(object.nome)});
    db::ResultSet rows = query.Open(transaction);
    const bool found = rows.Next();
    rows.Close();
    transaction.Commit();
    return found;
}

// The statements keep the comments written above them.
std::string_view WithoutLeadingComments(std::string_view text) {
    for (;;) {
        const std::size_t start = text.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos) return {};
        text.remove_prefix(start);
        if (text.starts_with("/*")) {
            const std::size_t end = text.find("*/");
            if (end == std::string_view::npos) return {};
            text.remove_prefix(end + 2);
        } else if (text.starts_with("--")) {
            const std::size_t end = text.find('\n');
            if (end == std::string_view::npos) return {};
            text.remove_prefix(end + 1);
        } else {
            return text;
        }
    }
}

// The statement of schema.sql that makes the object: the one schema for new and old databases.
const SqlStatement& Definition(const std::vector<SqlStatement>& statements,
                               const issuing::ObjetoDoMonitor& object) {
    const std::string head =
        std::string(object.tipo == issuing::ObjetoDoMonitor::Tipo::Tabela ? "CREATE TABLE "
                                                                          : "CREATE INDEX ") +
        std::string(object.nome);
    for (const SqlStatement& statement : statements) {
        const std::string text = platform::AsciiUpper(WithoutLeadingComments(statement.text));
        // The character after the name must be whitespace, so a search for VENDA does not match
        // CREATE TABLE VENDAS. A statement that is only the head does not match either. Only the
        // statement is uppercased; the object's name is compared as stored.
        if (text.starts_with(head) && text.size() > head.size() &&
            std::isspace(static_cast<unsigned char>(text[head.size()])) != 0)
            return statement;
    }
    throw db::FirebirdError("schema.sql has no statement that makes " + std::string(object.nome));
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
    // The environment is read only when no password was given, and an empty ISC_PASSWORD counts as
    // unset.
    const char* env = std::getenv("ISC_PASSWORD");
    if (env != nullptr && *env != '\0') return env;
    return std::string(kDefaultPassword);
}

void CreateDatabase(const CreateOptions& options) {
    if (options.database.empty()) throw db::FirebirdError("No database path given");
    DemoSettings demo{options.satLibrary.empty() ? std::string(kDefaultSatLibrary) : options.satLibrary,
                      options.printerPort.empty() ? std::string(kDefaultPrinterPort) : options.printerPort};
    // The demo settings and the schema script are checked before anything reaches the server, so a
    // bad option or script never leaves a file behind.
    if (options.demo) CheckDemoSettings(demo);
    std::vector<SqlStatement> statements = SchemaStatements();
    // A remote target skips the local checks, and CreateEmpty reports an existing file in its
    // place.
    if (!IsRemoteDatabase(options.database)) CheckLocalTarget(options.database);

    const db::ConnectParams params{options.database, options.user.empty() ? "SYSDBA" : options.user,
                                   ResolvePassword(options)};
    {
        // The braces end this attachment before forced writes are switched on through a second
        // one.
        db::Attachment attachment = CreateEmpty(params);
        try {
            RunSchema(attachment, statements);
            if (options.demo) LoadDemoData(attachment, demo);
        } catch (const std::exception& e) {
            // A half-built database would look usable later; take it away again.
            try {
                attachment.Drop();
            } catch (const std::exception&) {
                // If dropping also fails, the new error keeps the first reason and tells the user
                // to delete the file.
                throw db::FirebirdError(std::string(e.what()) + "; the half-built database " +
                                        options.database + " could not be removed: delete it by hand");
            }
            // After a successful drop, the original error goes on unchanged.
            throw;
        }
    }
    if (options.forcedWrites) {
        try {
            // Opening with the second argument true and detaching at once switches synchronous
            // writes on, since the schema was built without them.
            db::Attachment::Open(params, true).Detach();
        } catch (const db::FirebirdError& e) {
            throw db::FirebirdError("Database " + options.database +
                                    " was created, but synchronous writes could not be switched on (" +
                                    e.what() + "); run gfix -write sync on it");
        }
    }
}

std::vector<std::string> UpgradeDatabase(const CreateOptions& options) {
    if (options.database.empty()) throw db::FirebirdError("No database path given");
    const std::vector<SqlStatement> statements = SchemaStatements();
    const db::ConnectParams params{options.database, options.user.empty() ? "SYSDBA" : options.user,
                                   ResolvePassword(options)};
    db::Attachment attachment = db::Attachment::Open(params);
    std::vector<std::string> added;
    // Objects are handled in the order of kObjetosDoMonitor. One already present is skipped even
    // if its definition differs from the script.
    for (const issuing::ObjetoDoMonitor& object : issuing::kObjetosDoMonitor) {
        if (Exists(attachment, object)) continue;
        // Each missing object runs in its own transaction through RunSchema, so earlier additions
        // stay committed if a later one fails.
        RunSchema(attachment, {Definition(statements, object)});
        added.emplace_back(object.nome);
    }
    attachment.Detach();
    // The names added, empty when the database already had every object.
    return added;
}

}  // namespace dbtools
