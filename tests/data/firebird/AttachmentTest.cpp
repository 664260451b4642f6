// The attachment's owner-only steps on a real embedded database: forced writes and dropping.
#include "data/firebird/Attachment.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/firebird/FirebirdError.h"
#include "tests/support/ScratchDatabase.h"

namespace {

// Reads the monitoring table's forced-writes flag for the attached database through a transaction
// of its own, so it can be called on any open attachment.
std::int64_t ForcedWrites(db::Attachment& attachment) {
    db::Transaction t = attachment.StartTransaction();
    db::Statement s = attachment.Prepare(t, "SELECT MON$FORCED_WRITES FROM MON$DATABASE");
    db::ResultSet rows = s.Open(t);
    EXPECT_TRUE(rows.Next());
    std::int64_t value = db::ValueToInt(rows.Get(0));
    rows.Close();
    return value;
}

// The inner block closes the plain attachment before the reopen. The reopen with true is detached
// at once, and a later plain attachment still reads 1, which shows the switch is stored in the
// database file.
TEST(Attachment, OpeningCanSwitchForcedWritesForGood) {
    ScratchDatabase scratch({});  // made without forced writes
    const db::ConnectParams params{scratch.Path(), "SYSDBA", ""};
    {
        db::Attachment plain = db::Attachment::Open(params);
        EXPECT_EQ(ForcedWrites(plain), 0);
    }
    db::Attachment::Open(params, true).Detach();
    db::Attachment again = db::Attachment::Open(params);
    EXPECT_EQ(ForcedWrites(again), 1);
}

// After Drop the file is gone, and any further use of the attachment, including a second Drop,
// throws FirebirdError.
TEST(Attachment, DropDeletesTheFileAndEndsTheAttachment) {
    ScratchDatabase scratch({"CREATE TABLE T (ID INTEGER)"});
    db::Attachment attachment = db::Attachment::Open({scratch.Path(), "SYSDBA", ""});
    attachment.Drop();
    EXPECT_FALSE(std::filesystem::exists(scratch.Path()));
    EXPECT_THROW(attachment.StartTransaction(), db::FirebirdError);
    EXPECT_THROW(attachment.Drop(), db::FirebirdError);
}

}  // namespace
