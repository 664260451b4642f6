/*
 * Tests ListFilesWithExtension and the executable's own path. ListFilesWithExtension matches an
 * extension without regard to case and sorts names compared in upper case. A subfolder is never
 * listed, even with a matching name, and a folder that does not exist gives an empty list rather
 * than an error.
 */
#include "platform/core/Directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/ExecutablePath.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

void Touch(const fs::path& path) {
    // The stream is a temporary, so the file is closed when the statement ends.
    std::ofstream(path) << "x";
}

TEST(ListFilesWithExtension, MatchesWithoutCaseAndSortsByName) {
    TempFolder folder;
    for (const char* name : {"b.txt", "A.TXT", "c.Txt", "B2.txt", ".oculto.txt", "c_1.txt", "C1.txt",
                             "d.txt.bak", "e.csv", "txt"})
        Touch(folder.Path() / name);
    // The listing must skip this folder, and also d.txt.bak and a file named just txt, though each
    // of them contains the letters.
    fs::create_directory(folder.Path() / "sub.txt");

    // The order of a Windows listing, names compared in upper case: byte order
    // would put "B2.txt" before "b.txt" and "c_1.txt" after "c.Txt" and "C1.txt".
    const auto files = platform::ListFilesWithExtension(folder.Path(), "txt");
    ASSERT_EQ(files.size(), 7u);
    EXPECT_EQ(files[0].filename(), ".oculto.txt");
    EXPECT_EQ(files[1].filename(), "A.TXT");
    EXPECT_EQ(files[2].filename(), "b.txt");
    EXPECT_EQ(files[3].filename(), "B2.txt");
    EXPECT_EQ(files[4].filename(), "c.Txt");
    EXPECT_EQ(files[5].filename(), "C1.txt");
    EXPECT_EQ(files[6].filename(), "c_1.txt");
    // A leading dot in the extension gives the same list.
    EXPECT_EQ(platform::ListFilesWithExtension(folder.Path(), ".TXT"), files);
}

TEST(ListFilesWithExtension, MissingFolderGivesNothing) {
    TempFolder folder;
    EXPECT_TRUE(platform::ListFilesWithExtension(folder.Path() / "none", "txt").empty());
}

TEST(ExecutablePath, PointsAtThisTest) {
    const fs::path exe = platform::ExecutablePath();
    EXPECT_TRUE(fs::is_regular_file(exe));
    EXPECT_EQ(exe.stem(), "platform_core_test");  // platform_core_test.exe on Windows
    EXPECT_EQ(platform::ExecutableDirectory(), exe.parent_path());
}

}  // namespace
