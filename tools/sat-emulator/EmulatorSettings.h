// Settings of the emulated device, read from the INI named by SAT_EMULADOR_INI (defaults when the
// variable is unset or the file is missing). Read afresh at every call so tests can change faults.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace satemu {

struct IssuerIdentity {
    std::string xNome = "EMPRESA TESTE DO EMULADOR SAT LTDA";
    std::string xFant = "LOJA TESTE EMULADOR";
    std::string xLgr = "RUA DOS TESTES";
    std::string nro = "100";
    std::string xCpl;
    std::string xBairro = "CENTRO";
    std::string xMun = "SAO PAULO";
    std::string CEP = "01001000";
};

// What the device learns when it is activated and linked to a commercial application: a kit
// comes from its INI already in that state. Empty values are not known to the device.
struct TaxpayerSettings {
    std::string cnpj;               // until AtivarSAT gives one
    std::string ie, im;             // the sale's emit/IE and emit/IM must equal them when set
    int regime = 1;                 // cRegTrib: 1 Simples Nacional, 3 regime normal
    std::string softwareHouseCnpj;  // with signAC, the link AssociarAssinatura would make
    std::string signAC;
};

struct FaultSettings {
    int delayMs = 0;
    std::string forcedCode;      // every call, while set
    std::string forcedCodeOnce;  // the next call only; removed from the INI once used
    bool garbage = false;
    bool crash = false;
    // The host process killed (SIGKILL) once, at the next call the faults apply to: on entry,
    // before the device records anything, or after the call was recorded and before its answer
    // reaches the host. The key is removed from the INI first, so a restarted host runs normally.
    enum class Kill { None, OnEntry, AfterRecording };
    Kill killOnce = Kill::None;
    std::vector<std::string> functions;  // empty: every function

    bool AppliesTo(const std::string& function) const;
};

struct EmulatorSettings {
    std::filesystem::path iniPath;      // empty when running on defaults
    std::vector<std::string> warnings;  // settings that were ignored, for the device log

    std::string serialNumber = "900004019";
    std::string activationCode = "12345678";
    std::string emergencyCode = "87654321";
    std::filesystem::path stateFile;  // its folder also holds the certificate, sessions and log
    bool activatedInitially = true;   // only when a new state is created
    int cUF = 35;
    int tpAmb = 2;
    int cancelWindowMinutes = 30;
    int keptSessions = 100;
    IssuerIdentity issuer;
    TaxpayerSettings taxpayer;
    FaultSettings faults;

    std::filesystem::path StateFolder() const { return stateFile.parent_path(); }

    static EmulatorSettings Load();
};

}  // namespace satemu
