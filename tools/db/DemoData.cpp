#include "tools/db/DemoData.h"

#include "tools/db/DatabaseError.h"
#include "tools/db/EmbeddedScripts.h"
#include "tools/db/FirebirdSession.h"
#include "tools/db/SqlScriptSplitter.h"

namespace dbtools {
namespace {

size_t Utf8Length(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

void CheckWidth(const std::string& value, size_t width, const std::string& what) {
    if (value.empty()) throw DatabaseError(what + " must not be empty");
    if (Utf8Length(value) > width) {
        throw DatabaseError(what + " \"" + value + "\" is longer than the " + std::to_string(width) +
                            " characters its column holds");
    }
}

}  // namespace

void CheckDemoSettings(const DemoSettings& settings) {
    CheckWidth(settings.satLibrary, 256, "The SAT library path");
    CheckWidth(settings.printerPort, 20, "The printer port");
}

void LoadDemoData(FirebirdSession& session, const DemoSettings& settings) {
    CheckDemoSettings(settings);
    session.StartTransaction();
    for (const SqlStatement& statement : SqlScriptSplitter::Split(DemoScript())) {
        if (SqlScriptSplitter::IsClientCommand(statement.text)) continue;
        try {
            session.Execute(statement.text);
        } catch (const DatabaseError& e) {
            throw DatabaseError("demo.sql, line " + std::to_string(statement.line) + ": " + e.what());
        }
    }
    // Values chosen on the command line go in as parameters, never into the statement text.
    session.Execute("UPDATE CONFIG SET NOME_DLL_SAT = ?, SAT_POS_PORTA = ? WHERE ID_EMPRESA = 1",
                    {settings.satLibrary, settings.printerPort});
    session.Commit();
}

}  // namespace dbtools
