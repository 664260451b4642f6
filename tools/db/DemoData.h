#pragma once
// Loads the demo shop (demo.sql plus the option-dependent settings) into a new database.

#include <string>

namespace dbtools {

class FirebirdSession;

struct DemoSettings {
    std::string satLibrary;   // CONFIG.NOME_DLL_SAT, at most 256 characters
    std::string printerPort;  // CONFIG.SAT_POS_PORTA, at most 20 characters
};

// Throws DatabaseError when a value does not fit its column; checked before anything is created.
void CheckDemoSettings(const DemoSettings& settings);

// All rows in one transaction on `session`: either the whole demo is there or none of it.
void LoadDemoData(FirebirdSession& session, const DemoSettings& settings);

}  // namespace dbtools
