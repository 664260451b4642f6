#include "tests/support/TestDatabase.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace {

std::filesystem::path MakeTempFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "monitor-db-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("Cannot create a temp folder under " + base.string() + ": " +
                                 std::strerror(errno));
    }
    std::filesystem::path folder(buffer.data());
    // The Firebird server runs as its own user; it must reach the folder too.
    ::chmod(folder.c_str(), 0777);
    return folder;
}

}  // namespace

TestDatabase::TestDatabase(bool demo)
    : TestDatabase([demo] {
          dbtools::CreateOptions options;
          options.demo = demo;
          return options;
      }()) {}

TestDatabase::TestDatabase(dbtools::CreateOptions options) : folder_(MakeTempFolder()) {
    path_ = (folder_ / "test.fdb").string();
    options.database = path_;
    options.forcedWrites = false;  // scratch data: no fsync per commit keeps the suites fast
    try {
        dbtools::CreateDatabase(options);
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        throw;
    }
    ::chmod(path_.c_str(), 0666);
}

std::string TestDatabase::ServerPassword() {
    const char* configured = std::getenv("FIREBIRD_SYSDBA_PASSWORD");
    return configured != nullptr && *configured != '\0' ? configured : "masterkey";
}

TestDatabase::~TestDatabase() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}
