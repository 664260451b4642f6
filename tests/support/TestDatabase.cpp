#include "tests/support/TestDatabase.h"

#include <cstdlib>

TestDatabase::TestDatabase(bool demo)
    : TestDatabase([demo] {
          dbtools::CreateOptions options;
          options.demo = demo;
          return options;
      }()) {}

TestDatabase::TestDatabase(dbtools::CreateOptions options) : folder_("monitor-db-") {
    namespace fs = std::filesystem;
    // The Firebird server runs as its own user; it must reach the folder and the file too.
    fs::permissions(folder_.Path(), fs::perms::all);
    path_ = (folder_.Path() / "test.fdb").string();
    options.database = path_;
    options.forcedWrites = false;  // scratch data: no fsync per commit keeps the suites fast
    dbtools::CreateDatabase(options);
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
}

std::string TestDatabase::ServerPassword() {
    const char* configured = std::getenv("FIREBIRD_SYSDBA_PASSWORD");
    return configured != nullptr && *configured != '\0' ? configured : "masterkey";
}

TestDatabase::~TestDatabase() = default;
