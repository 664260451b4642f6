// The fixture other suites rely on: a private folder, reachable by the server, gone afterwards.

#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/SqlSession.h"

namespace {

// Two live fixtures must get different folders, and the database file must sit directly in its
// fixture's folder.
TEST(DbCreateTestDatabase, EachFixtureHasItsOwnFolderRemovedAtTheEnd) {
    std::filesystem::path folder;
    {
        TestDatabase first;
        TestDatabase second;
        EXPECT_NE(first.Folder(), second.Folder());
        EXPECT_TRUE(std::filesystem::exists(first.Path()));
        EXPECT_EQ(std::filesystem::path(first.Path()).parent_path(), first.Folder());
        folder = first.Folder();
        struct stat info {};
        ASSERT_EQ(stat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0777u);
    }
    // Leaving the scope destroys both fixtures, which must delete the whole folder.
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(DbCreateTestDatabase, IsReachableEmbeddedAndThroughTheServer) {
    // Both sessions open the same database, one by path and one through ServerPath, so the update
    // must be visible to the other.
    TestDatabase db(true);
    auto embedded = SqlSession(db.Path());
    auto server = SqlSession(db.ServerPath(), TestDatabase::ServerPassword());
    embedded.Execute("UPDATE EMPRESA SET FANTASIA = 'VISTO' WHERE ID = 1");
    EXPECT_EQ(server.Query("SELECT FANTASIA FROM EMPRESA WHERE ID = 1")[0][0], "VISTO");
}

}  // namespace
