#include "platform/core/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class AtomicFile : public ::testing::Test {
  protected:
    static std::string Le(const fs::path& arquivo) {
        std::ifstream in(arquivo, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::size_t Entradas() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(pasta_), fs::directory_iterator()));
    }

    TempFolder temporaria_{"atomic-file-"};
    const fs::path pasta_ = temporaria_.Path();
};

TEST_F(AtomicFile, WritesAndReplacesWholeLeavingNoTemporaryFile) {
    const fs::path arquivo = pasta_ / "retorno.txt";
    platform::WriteFileAtomic(arquivo, std::string("primeira\r\n\0x\xE9", 13));
    EXPECT_EQ(Le(arquivo), std::string("primeira\r\n\0x\xE9", 13));
    platform::WriteFileAtomic(arquivo, "segunda");
    EXPECT_EQ(Le(arquivo), "segunda");
    EXPECT_EQ(Entradas(), 1u);
    EXPECT_NE(fs::status(arquivo).permissions() & fs::perms::others_read, fs::perms::none);
}

TEST_F(AtomicFile, AFailureLeavesTheOldFileAndNoTemporaryOne) {
    const fs::path arquivo = pasta_ / "x.txt";
    platform::WriteFileAtomic(arquivo, "antigo");
    // A folder of the same name cannot be replaced by a file.
    fs::create_directory(pasta_ / "pasta");
    EXPECT_THROW(platform::WriteFileAtomic(pasta_ / "pasta", "novo"), fs::filesystem_error);
    EXPECT_THROW(platform::WriteFileAtomic(pasta_ / "falta" / "y.txt", "novo"), fs::filesystem_error);
    EXPECT_EQ(Le(arquivo), "antigo");
    EXPECT_EQ(Entradas(), 2u);
}

}  // namespace
