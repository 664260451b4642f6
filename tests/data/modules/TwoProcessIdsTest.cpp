// Two terminals drawing identifiers through one Firebird server never get the
// same one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "tests/support/TestDatabase.h"

namespace {

std::set<int> ReadIds(const std::filesystem::path& file, std::size_t& lines) {
    std::set<int> ids;
    std::ifstream in(file);
    std::string line;
    lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        ids.insert(std::stoi(line));
    }
    return ids;
}

TEST(TwoProcessIds, TwoProcessesThroughTheServerNeverShareAnIdentifier) {
    TestDatabase database;
    const std::filesystem::path out1 = database.Folder() / "ids1.txt";
    const std::filesystem::path out2 = database.Folder() / "ids2.txt";
    const std::string helper = DRAW_IDS_HELPER;
    const std::string target = "'" + database.ServerPath() + "'";
    // Both children start before either is waited for, so their draws interleave.
    const std::string command = "'" + helper + "' " + target + " 500 > '" + out1.string() + "' & p1=$!; '" +
                                helper + "' " + target + " 500 > '" + out2.string() +
                                "' & p2=$!; wait $p1; r1=$?; wait $p2; r2=$?; [ $r1 -eq 0 ] && [ $r2 -eq 0 ]";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::size_t lines1 = 0, lines2 = 0;
    std::set<int> a = ReadIds(out1, lines1);
    std::set<int> b = ReadIds(out2, lines2);
    EXPECT_EQ(lines1, 500u);
    EXPECT_EQ(lines2, 500u);
    EXPECT_EQ(a.size(), 500u);
    EXPECT_EQ(b.size(), 500u);
    std::set<int> all = a;
    all.insert(b.begin(), b.end());
    EXPECT_EQ(all.size(), 1000u);                  // no identifier drawn twice
    EXPECT_EQ(*all.rbegin() - *all.begin(), 999);  // and none skipped
}

}  // namespace
