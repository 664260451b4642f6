#include "tests/support/ScratchDatabase.h"

#include <atomic>
#include <chrono>
#include <random>

#include "data/firebird/Attachment.h"
#include "tests/support/TestDatabase.h"

std::filesystem::path MakeTempFolder(const std::string& prefix) {
    static std::atomic<unsigned> counter{0};
    std::mt19937_64 random(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (;;) {
        std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       (prefix + std::to_string(random()) + "-" + std::to_string(counter++));
        if (std::filesystem::create_directory(folder)) return folder;
    }
}

ScratchDatabase::ScratchDatabase(const std::vector<std::string>& ddl) : folder_(MakeTempFolder("dbaccess-")) {
    path_ = (folder_ / "SCRATCH.FDB").string();
    db::Attachment attachment =
        db::Attachment::Create({path_, "SYSDBA", TestDatabase::ServerPassword()}, "WIN1252", false);
    for (const std::string& statement : ddl) {
        db::Transaction t = attachment.StartTransaction();
        attachment.ExecuteImmediate(t, statement);
        t.Commit();
    }
    attachment.Detach();
}

ScratchDatabase::~ScratchDatabase() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}
