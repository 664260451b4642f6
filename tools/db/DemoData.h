#pragma once
// Loads the demo shop (demo.sql plus the option-dependent settings) into a new database.

#include <string>

namespace db {
class Attachment;
}

namespace dbtools {

struct DemoSettings {
    std::string satLibrary;   // CONFIG.NOME_DLL_SAT, at most 256 characters
    std::string printerPort;  // CONFIG.SAT_POS_PORTA, at most 20 characters
};

// Throws db::FirebirdError when a value does not fit its column; checked before anything is created.
void CheckDemoSettings(const DemoSettings& settings);

// All rows in one transaction on `attachment`: either the whole demo is there or none of it.
void LoadDemoData(db::Attachment& attachment, const DemoSettings& settings);

}  // namespace dbtools
