// Creating databases: never over an existing file, clear errors, embedded and through the server.

#include "tools/db/DatabaseCreator.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/firebird/FirebirdError.h"
#include "tests/support/SqlSession.h"
#include "tests/support/TestDatabase.h"

namespace {

using db::FirebirdError;
using dbtools::CreateOptions;

// Returns the FirebirdError's text, or "" when creation succeeds. Any other exception type passes
// through and fails the test.
std::string ErrorOf(const CreateOptions& options) {
    try {
        dbtools::CreateDatabase(options);
    } catch (const FirebirdError& e) {
        return e.what();
    }
    return "";
}

TEST(DbCreateCreator, NeverOverwritesAnExistingFile) {
    TestDatabase scratch;
    std::filesystem::path target = scratch.Folder() / "precious.fdb";
    { std::ofstream(target) << "keep me"; }
    CreateOptions options;
    options.database = target.string();
    std::string error = ErrorOf(options);
    EXPECT_NE(error.find("already exists: remove it or choose another path"), std::string::npos) << error;
    std::ifstream in(target);
    // Reading the whole file back proves that the refused creation did not touch it.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");

    // The fixture's own database is as safe.
    options.database = scratch.Path();
    EXPECT_NE(ErrorOf(options).find("already exists"), std::string::npos);
}

// Default options are expected to give forced writes on ("1"). TestDatabase switches them off, so
// its own file reports "0".
TEST(DbCreateCreator, ShopDatabasesWriteSynchronouslyScratchOnesDoNot) {
    TestDatabase scratch;
    CreateOptions options;
    options.database = (scratch.Folder() / "shop.fdb").string();
    dbtools::CreateDatabase(options);
    // No password is given: SqlSession's default "" is passed to the embedded engine.
    auto shop = SqlSession(options.database);
    EXPECT_EQ(shop.Query("SELECT MON$FORCED_WRITES FROM MON$DATABASE")[0][0], "1");
    auto test = SqlSession(scratch.Path());
    EXPECT_EQ(test.Query("SELECT MON$FORCED_WRITES FROM MON$DATABASE")[0][0], "0");
}

TEST(DbCreateCreator, NamesAMissingFolderAndAnEmptyPath) {
    CreateOptions options;
    // Default CreateOptions has an empty database, and it must be refused with exactly this text.
    EXPECT_EQ(ErrorOf(options), "No database path given");
    TestDatabase scratch;
    options.database = (scratch.Folder() / "no-such-folder" / "x.fdb").string();
    std::string error = ErrorOf(options);
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
}

TEST(DbCreateCreator, TellsLocalPathsFromServerPaths) {
    EXPECT_FALSE(dbtools::IsRemoteDatabase("/var/db/monitor.fdb"));
    // The colon after a drive letter must not be taken as a server prefix. Only a host name before
    // the colon, as on the next lines, makes a path remote.
    EXPECT_FALSE(dbtools::IsRemoteDatabase("C:\\Dados\\MONITOR.FDB"));
    EXPECT_FALSE(dbtools::IsRemoteDatabase("relative.fdb"));
    EXPECT_TRUE(dbtools::IsRemoteDatabase("127.0.0.1:/var/db/monitor.fdb"));
    EXPECT_TRUE(dbtools::IsRemoteDatabase("server:C:\\Dados\\MONITOR.FDB"));
}

// Each check adds a higher source on top of the previous one: none gives kDefaultPassword, the
// environment overrides that, and the option overrides both.
TEST(DbCreateCreator, PasswordComesFromTheOptionThenTheEnvironmentThenTheDefault) {
    const char* saved = getenv("ISC_PASSWORD");
    std::string keep = saved != nullptr ? saved : "";
    CreateOptions options;
    unsetenv("ISC_PASSWORD");
    EXPECT_EQ(dbtools::ResolvePassword(options), dbtools::kDefaultPassword);
    setenv("ISC_PASSWORD", "fromenv", 1);
    EXPECT_EQ(dbtools::ResolvePassword(options), "fromenv");
    options.password = "given";
    EXPECT_EQ(dbtools::ResolvePassword(options), "given");
    // The saved value is put back, or the variable is removed again, so later tests in the same
    // process see ISC_PASSWORD as it was.
    if (saved != nullptr) {
        setenv("ISC_PASSWORD", keep.c_str(), 1);
    } else {
        unsetenv("ISC_PASSWORD");
    }
}

TEST(DbCreateCreator, CreatesThroughTheServer) {
    // The database goes into the fixture's folder because TestDatabase opens that folder's
    // permissions to the server's user.
    TestDatabase scratch;  // its folder is open to the server's user
    CreateOptions options;
    options.database = "127.0.0.1:" + (scratch.Folder() / "server.fdb").string();
    options.password = TestDatabase::ServerPassword();
    options.demo = true;
    ASSERT_NO_THROW(dbtools::CreateDatabase(options));

    // Reads back through the same server string and password used for the creation.
    auto session = SqlSession(options.database, options.password);
    EXPECT_EQ(session.Query("SELECT COUNT(*) FROM EMPRESA")[0][0], "1");
    EXPECT_EQ(session.Query("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE")[0][0], "WIN1252");

    // The server refuses to overwrite too, and the driver's reason is in the message.
    options.demo = false;
    // A second create on the same path must fail too, with both the creator's own wording and the
    // driver's "Cannot create database".
    std::string error = ErrorOf(options);
    EXPECT_NE(error.find("already exists: remove it or choose another path"), std::string::npos) << error;
    EXPECT_NE(error.find("Cannot create database"), std::string::npos) << error;
}

TEST(DbCreateCreator, WrongServerPasswordIsReportedWithTheDriversText) {
    TestDatabase scratch;
    CreateOptions options;
    options.database = "127.0.0.1:" + (scratch.Folder() / "denied.fdb").string();
    options.password = "not-the-password";
    std::string error = ErrorOf(options);
    EXPECT_NE(error.find("Cannot create database"), std::string::npos) << error;
    EXPECT_NE(error.find("password"), std::string::npos) << error;
    // The message must name the password problem without echoing the password that was given.
    EXPECT_EQ(error.find("not-the-password"), std::string::npos) << "the password must never be shown";
}

}  // namespace
