/*
 * Creates SCRATCH.FDB in a temp folder of its own and runs each DDL statement in its own committed
 * transaction, detaching before the constructor returns. The folder and the file go with the
 * object.
 */
#include "tests/support/ScratchDatabase.h"

#include "data/firebird/Attachment.h"
#include "tests/support/TestDatabase.h"

ScratchDatabase::ScratchDatabase(const std::vector<std::string>& ddl) : folder_("dbaccess-") {
    path_ = (folder_.Path() / "SCRATCH.FDB").string();
    db::Attachment attachment =
        db::Attachment::Create({path_, "SYSDBA", TestDatabase::ServerPassword()}, "WIN1252", false);
    for (const std::string& statement : ddl) {
        db::Transaction t = attachment.StartTransaction();
        attachment.ExecuteImmediate(t, statement);
        t.Commit();
    }
    attachment.Detach();
}

ScratchDatabase::~ScratchDatabase() = default;
