#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

// A fresh embedded database with a few small tables made by the test itself,
// in a temp folder of its own removed at the end (close connections first).
class ScratchDatabase {
  public:
    explicit ScratchDatabase(const std::vector<std::string>& ddl);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    const std::string& Path() const { return path_; }
    const std::filesystem::path& Folder() const { return folder_.Path(); }

  private:
    TempFolder folder_;
    std::string path_;
};
