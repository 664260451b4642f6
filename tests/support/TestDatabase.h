#pragma once
// A fresh database for one test or suite: a new file from tools/db/schema.sql in a temp folder of
// its own. The object owns the folder and everything in it; both are removed in the destructor,
// so close every connection to the database before the object goes.

#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"
#include "tools/db/DatabaseCreator.h"

class TestDatabase {
  public:
    // demo: also load the demo shop (company 1, its CONFIG for the SAT emulator, products, ...).
    explicit TestDatabase(bool demo = false);
    // Full control over the demo options; options.database is ignored (the file goes in the folder).
    explicit TestDatabase(dbtools::CreateOptions options);
    ~TestDatabase();

    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // Plain path of the database file: embedded access.
    const std::string& Path() const { return path_; }
    // The same database through the local server ("127.0.0.1:" + path); the folder and the file are
    // open to the server's own user.
    std::string ServerPath() const { return "127.0.0.1:" + path_; }
    std::filesystem::path Folder() const { return folder_.Path(); }

    // SYSDBA's password on the local server: the installer (tools/install-deps.sh) sets it from
    // FIREBIRD_SYSDBA_PASSWORD, default "masterkey", and the tests read the same setting. The
    // embedded engine does not check it, so tests pass it there too and stay correct on either path.
    static std::string ServerPassword();

  private:
    TempFolder folder_;
    std::string path_;
};
