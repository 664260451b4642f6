// monitor-db-create: creates the shared database of the SAT monitor, optionally with a demo shop.

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/db/DatabaseCreator.h"

namespace {

// Printed to stdout for --help with exit 0, and to stderr with exit 2 when no database was given.
constexpr std::string_view kUsage =
    "Usage: monitor-db-create DATABASE [--demo] [--sat-lib PATH] [--printer-port PORT]\n"
    "                         [--user USER] [--password PASSWORD]\n"
    "       monitor-db-create --atualizar DATABASE [--user USER] [--password PASSWORD]\n"
    "\n"
    "Creates a new Firebird database (character set WIN1252) with every table, generator and\n"
    "procedure the SAT monitor uses. DATABASE is a file path (embedded engine, no server needed)\n"
    "or host:path (through a Firebird server). An existing database is never overwritten.\n"
    "\n"
    "  --atualizar          upgrade an existing database instead: add the tables and indexes\n"
    "                       of the SAT monitor it lacks (run by the installer; a database\n"
    "                       that has them all is left as it is)\n"
    "  --demo               add a demo shop: company, SAT and printer settings, products\n"
    "  --sat-lib PATH       SAT library of the demo (default libsat-emulador.so)\n"
    "  --printer-port PORT  receipt printer port of the demo (default extrato.txt)\n"
    "  --user USER          database user (default SYSDBA)\n"
    "  --password PASSWORD  database password (default: ISC_PASSWORD, else Firebird's factory\n"
    "                       password); the embedded engine ignores it\n"
    "  --help               show this text\n";

// Returns exit code 1, so every caller can end main with return Fail(...).
int Fail(const std::string& message) {
    std::cerr << "monitor-db-create: " << message << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    dbtools::CreateOptions options;
    bool upgrade = false;
    // Options may come in any order; the first word not starting with "-" is the database, and a
    // second such word is an error.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Copies the next argument into target and advances i so the loop skips it; returns false
        // when the option is the last word, as in "monitor-db-create x.fdb --user".
        auto value = [&](std::string& target) {
            if (i + 1 >= argc) return false;
            target = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--atualizar") {
            upgrade = true;
        } else if (arg == "--demo") {
            options.demo = true;
        } else if (arg == "--sat-lib") {
            if (!value(options.satLibrary)) return Fail("--sat-lib needs a path");
        } else if (arg == "--printer-port") {
            if (!value(options.printerPort)) return Fail("--printer-port needs a port");
        } else if (arg == "--user") {
            if (!value(options.user)) return Fail("--user needs a name");
        } else if (arg == "--password") {
            if (!value(options.password)) return Fail("--password needs a value");
        } else if (arg.starts_with("-")) {
            return Fail("unknown option " + std::string(arg) + " (see --help)");
        } else if (options.database.empty()) {
            options.database = arg;
        } else {
            return Fail("only one database may be given (see --help)");
        }
    }
    // Exit 2 sets a missing database apart from the other usage errors, which return 1.
    if (options.database.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    // Checked before the mode is known, so "--atualizar --sat-lib x" without --demo fails with
    // this message rather than the upgrade one.
    if ((!options.satLibrary.empty() || !options.printerPort.empty()) && !options.demo) {
        return Fail("--sat-lib and --printer-port only apply together with --demo");
    }

    // The upgrade path returns on its own, so CreateDatabase never runs with --atualizar.
    if (upgrade) {
        if (options.demo || !options.satLibrary.empty() || !options.printerPort.empty())
            return Fail("--atualizar adds no demo data: leave out --demo, --sat-lib and --printer-port");
        try {
            // The names returned are the ones added; an empty list means nothing was missing.
            const std::vector<std::string> added = dbtools::UpgradeDatabase(options);
            if (added.empty()) {
                std::cout << "Database " << options.database
                          << " already has every table of the SAT monitor\n";
            } else {
                std::cout << "Database " << options.database << " upgraded: added";
                for (const std::string& name : added) std::cout << " " << name;
                std::cout << "\n";
            }
        } catch (const std::exception& e) {
            // Upgrade errors are prefixed with the database name, while creation errors below show
            // only the exception text.
            return Fail("cannot upgrade " + options.database + ": " + e.what());
        }
        return 0;
    }
    try {
        dbtools::CreateDatabase(options);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    std::cout << "Created database " << options.database << " (user " << options.user
              << ", character set WIN1252)\n";
    // Empty satLibrary or printerPort means the dbtools defaults, which the summary shows in their
    // place.
    if (options.demo) {
        std::cout << "Demo data: company 1 MERCADINHO VILA MARIANA LTDA, CNPJ 47351928000184\n"
                  << "  SAT library: "
                  << (options.satLibrary.empty() ? dbtools::kDefaultSatLibrary : options.satLibrary)
                  << " (cdecl, activation code in CONFIG.COD_ATV_SAT, homologation)\n"
                  << "  Receipt printer: Epson ESC/POS, 48 columns, port "
                  << (options.printerPort.empty() ? dbtools::kDefaultPrinterPort : options.printerPort)
                  << "\n";
    }
    return 0;
}
