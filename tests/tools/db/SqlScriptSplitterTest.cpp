/*
 * Tests SqlScriptSplitter. Split should cut a script at the current terminator, drop empty or
 * comment-only pieces, follow SET TERM and record the line each statement starts on.
 * IsClientCommand and IsDatabaseCommand classify single statements.
 */
#include "tools/db/SqlScriptSplitter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using dbtools::SqlScriptSplitter;

// Keeps only each statement's text, so the table of cases compares plain string vectors and
// ignores line numbers.
std::vector<std::string> Texts(const std::string& script) {
    std::vector<std::string> out;
    for (const auto& s : SqlScriptSplitter::Split(script)) out.push_back(s.text);
    return out;
}

struct SplitCase {
    const char* name;
    std::string script;
    std::vector<std::string> expected;
};

// gtest prints parameters through this overload, so a failing case shows its name and not its
// whole script.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class DbCreateSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(DbCreateSplitTest, CutsAtTheTerminatorOnly) {
    EXPECT_EQ(Texts(GetParam().script), GetParam().expected);
}

// The last argument names each generated test after its case, e.g.
// Cases/DbCreateSplitTest.CutsAtTheTerminatorOnly/set_term.
INSTANTIATE_TEST_SUITE_P(
    Cases, DbCreateSplitTest,
    ::testing::Values(
        SplitCase{"plain", "A;\n B ;C", {"A", "B", "C"}}, SplitCase{"empty_pieces", " ; ;\n;", {}},
        SplitCase{
            "semicolon_in_literal", "INSERT INTO T VALUES ('a;b');X;", {"INSERT INTO T VALUES ('a;b')", "X"}},
        SplitCase{"doubled_quote", "SELECT 'it''s; ok' FROM R;", {"SELECT 'it''s; ok' FROM R"}},
        SplitCase{"quoted_identifier", "SELECT \"A;B\" FROM T;", {"SELECT \"A;B\" FROM T"}},
        SplitCase{"line_comment", "A -- not; here\n B;C;", {"A -- not; here\n B", "C"}},
        SplitCase{"block_comment", "/* x; y */ A;", {"/* x; y */ A"}},
        SplitCase{"comment_only_piece", "A; /* only; comment */", {"A"}},
        SplitCase{"set_term",
                  "SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN X; Y; END^\nSET TERM ; ^\nZ;",
                  {"CREATE PROCEDURE P AS BEGIN X; Y; END", "Z"}},
        SplitCase{"set_term_without_blank", "set term !! ;A;B!!SET TERM ;!!C;", {"A;B", "C"}},
        SplitCase{
            "terminator_in_string_after_set_term", "SET TERM ^;\nSELECT '^' FROM R^", {"SELECT '^' FROM R"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DbCreateSplitter, ReportsTheLineWhereAStatementStarts) {
    auto statements = SqlScriptSplitter::Split("/* head */\nA;\n\n-- note\nB\n;");
    ASSERT_EQ(statements.size(), 2u);
    EXPECT_EQ(statements[0].line, 2);
    EXPECT_EQ(statements[1].line, 5);
}

// SET GENERATOR also starts with SET, so the first word alone can't decide; DATABASE inside a
// table name must not count.
TEST(DbCreateSplitter, RecognisesIsqlCommandsAndDatabaseCommands) {
    EXPECT_TRUE(SqlScriptSplitter::IsClientCommand("SET SQL DIALECT 3"));
    EXPECT_TRUE(SqlScriptSplitter::IsClientCommand("set names utf8"));
    EXPECT_TRUE(SqlScriptSplitter::IsClientCommand("COMMIT WORK"));
    EXPECT_FALSE(SqlScriptSplitter::IsClientCommand("SET GENERATOR G TO 5"));
    EXPECT_FALSE(SqlScriptSplitter::IsClientCommand("CREATE TABLE T (A INTEGER)"));
    EXPECT_TRUE(SqlScriptSplitter::IsDatabaseCommand("/* x */ create database 'a.fdb'"));
    EXPECT_TRUE(SqlScriptSplitter::IsDatabaseCommand("CONNECT 'a.fdb'"));
    EXPECT_FALSE(SqlScriptSplitter::IsDatabaseCommand("CREATE TABLE DATABASE_X (A INTEGER)"));
}

}  // namespace
