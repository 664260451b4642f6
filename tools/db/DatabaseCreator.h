#pragma once
// Creates the suite's shared database from the embedded schema, optionally with demo data.
// Nothing is kept between calls; the database is detached when CreateDatabase returns.

#include <string>
#include <string_view>
#include <vector>

namespace dbtools {

// Firebird's factory password of SYSDBA, used when neither the options nor ISC_PASSWORD give one.
inline constexpr std::string_view kDefaultPassword = "masterkey";
inline constexpr std::string_view kDefaultSatLibrary = "libsat-emulador.so";
inline constexpr std::string_view kDefaultPrinterPort = "extrato.txt";

struct CreateOptions {
    std::string database;  // plain path: embedded engine; "host:path": through a server
    std::string user = "SYSDBA";
    std::string password;  // empty: ISC_PASSWORD, else kDefaultPassword
    bool demo = false;
    std::string satLibrary;   // demo only; empty: kDefaultSatLibrary
    std::string printerPort;  // demo only; empty: kDefaultPrinterPort
    // Synchronous writes of the finished database. Off only for scratch databases (tests): a
    // shop's database must survive a power cut.
    bool forcedWrites = true;
};

// Throws db::FirebirdError when anything fails; a database that this call began to build is
// dropped again, and an existing database file is never touched.
void CreateDatabase(const CreateOptions& options);

// Adds to an existing database the tables and indexes of the SAT monitor it lacks (those of
// issuing::kObjetosDoMonitor), each made by its own statement of schema.sql. Returns their names;
// none when the database has them all, so that it may run at every installation.
std::vector<std::string> UpgradeDatabase(const CreateOptions& options);

// The password CreateDatabase uses for these options.
std::string ResolvePassword(const CreateOptions& options);

// True when the database string names a server ("host:path", not a Windows drive letter).
bool IsRemoteDatabase(std::string_view database);

}  // namespace dbtools
