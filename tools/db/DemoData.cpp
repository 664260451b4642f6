/*
 * Checks the two command-line demo values against their column widths before any work starts, then
 * runs every server statement of the embedded demo script and writes the two values into CONFIG.
 * All of it happens in one transaction that is committed only after the last step, so an error
 * anywhere leaves none of the demo rows.
 */
#include "tools/db/DemoData.h"

#include "data/firebird/Attachment.h"
#include "data/firebird/FirebirdError.h"
#include "tools/db/EmbeddedScripts.h"
#include "tools/db/SqlScriptSplitter.h"

namespace dbtools {
namespace {

// Counts characters, not bytes: each byte that is not a UTF-8 continuation byte (10xxxxxx) starts
// one, so "ção" is five bytes but three characters.
size_t Utf8Length(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

void CheckWidth(const std::string& value, size_t width, const std::string& what) {
    // Empty values are refused as well as values that are too long.
    if (value.empty()) throw db::FirebirdError(what + " must not be empty");
    if (Utf8Length(value) > width) {
        throw db::FirebirdError(what + " \"" + value + "\" is longer than the " + std::to_string(width) +
                                " characters its column holds");
    }
}

}  // namespace

void CheckDemoSettings(const DemoSettings& settings) {
    CheckWidth(settings.satLibrary, 256, "The SAT library path");
    CheckWidth(settings.printerPort, 20, "The printer port");
}

void LoadDemoData(db::Attachment& attachment, const DemoSettings& settings) {
    CheckDemoSettings(settings);
    // Rolled back when it goes without the commit.
    db::Transaction transaction = attachment.StartTransaction();
    for (const SqlStatement& statement : SqlScriptSplitter::Split(DemoScript())) {
        // Client-side commands such as SET NAMES or COMMIT are skipped because the engine does not
        // run them.
        if (SqlScriptSplitter::IsClientCommand(statement.text)) continue;
        try {
            attachment.ExecuteImmediate(transaction, statement.text);
        } catch (const db::FirebirdError& e) {
            // Rethrown with the script line of the failing statement, keeping the driver's error
            // code.
            throw db::FirebirdError("demo.sql, line " + std::to_string(statement.line) + ": " + e.what(),
                                    e.ErrorCode());
        }
    }
    // Values chosen on the command line go in as parameters, never into the statement text.
    {
        db::Statement update = attachment.Prepare(
            transaction, "UPDATE CONFIG SET NOME_DLL_SAT = ?, SAT_POS_PORTA = ? WHERE ID_EMPRESA = 1");
        update.SetParams({settings.satLibrary, settings.printerPort});
        update.Execute(transaction);
    }
    transaction.Commit();
}

}  // namespace dbtools
