// Everything one command of the emulated device works with: the settings read for this call, the
// device state loaded under the lock, the state folder, and the log lines it produces. Owned by
// Emulator::Run for the duration of one call.
#pragma once

#include "tools/sat-emulator/DeviceState.h"
#include "tools/sat-emulator/EmulatorSettings.h"

#include <filesystem>
#include <string>
#include <vector>

namespace satemu {

struct CallContext {
    const EmulatorSettings& settings;
    DeviceState& state;
    std::filesystem::path folder;
    std::string function;
    std::string family;  // first two digits of the function's return codes, "06" for a sale
    int session = 0;
    bool keepAnswer = true;  // kept for ConsultarNumeroSessao
    std::vector<std::string> log;

    std::string Code(const char* last3) const { return family + last3; }
    std::string ActivationCode() const {
        return state.activationCode.empty() ? settings.activationCode : state.activationCode;
    }
    int StateCode() const { return state.cUF ? state.cUF : settings.cUF; }
    // AtivarSAT and AssociarAssinatura override what the kit came with (its INI).
    std::string TaxpayerCnpj() const {
        return state.taxpayerCnpj.empty() ? settings.taxpayer.cnpj : state.taxpayerCnpj;
    }
    bool Linked() const { return !LinkedPair().empty(); }
    std::string LinkedPair() const {
        if (!state.linkedPair.empty()) return state.linkedPair;
        const TaxpayerSettings& t = settings.taxpayer;
        if (t.softwareHouseCnpj.empty() || t.signAC.empty() || TaxpayerCnpj().empty()) return {};
        return t.softwareHouseCnpj + TaxpayerCnpj();
    }
    std::string LinkedSignAC() const {
        return state.linkedPair.empty() ? settings.taxpayer.signAC : state.linkedSignAC;
    }
    void Log(const std::string& line) { log.push_back(line); }

    std::filesystem::path LastCouponFile() const { return folder / "ultimo-cfe.xml"; }
    std::filesystem::path LogFile() const { return folder / "emulador.log"; }
    std::filesystem::path SessionFile(int n) const {
        return folder / "sessoes" / (std::to_string(n) + ".txt");
    }
};

// Local date and time now as YYYYMMDDhhmmss.
std::string NowStamp();
// Seconds from stamp (local time) to now; negative when the stamp is unreadable.
long long SecondsSince(const std::string& stamp);

}  // namespace satemu
