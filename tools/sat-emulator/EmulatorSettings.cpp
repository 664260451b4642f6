/*
 * Builds the emulator's settings from the INI named by SAT_EMULADOR_INI, starting from the struct
 * defaults and taking a value from the file only when it passes its check. A rejected value keeps
 * its default and adds a warning naming section, key, value and the rule, which Run writes to the
 * device log. Device keys are looked up key by key in [SAT], else in [EMULADOR]; issuer, taxpayer
 * and fault keys come from fixed sections.
 */
#include "tools/sat-emulator/EmulatorSettings.h"

#include "tools/sat-emulator/FiscalId.h"
#include "tools/sat-emulator/IniFile.h"
#include "tools/sat-emulator/StateFolder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace satemu {

namespace {

// Only the first character counts, case-folded: "Sim", "yes", "1" and "true" all pass; empty, "N"
// or "0" do not.
bool IsYes(const std::string& v) {
    if (v.empty()) return false;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])));
    return c == 'S' || c == 'Y' || c == '1' || c == 'T';
}

// An empty value returns def without a warning; otherwise it must be digits, at most nine so stoi
// cannot overflow int, and within min..max. Example: cUF=99 against 11..53 warns "[SAT] cUF=99
// ignorado (fora de 11..53)" and keeps 35.
int ReadInt(const IniFile& ini, const char* section, const char* key, int def, int min, int max,
            std::vector<std::string>& warnings) {
    const std::string text = ini.Read(section, key, "");
    if (text.empty()) return def;
    if (!IsDigits(text) || text.size() > 9 || std::stoi(text) < min || std::stoi(text) > max) {
        warnings.push_back(std::string("[") + section + "] " + key + "=" + text + " ignorado (fora de " +
                           std::to_string(min) + ".." + std::to_string(max) + ")");
        return def;
    }
    return std::stoi(text);
}

// A return code of the ER SAT: five digits ("6099" is taken as "06099").
std::string ReadCode(const IniFile& ini, const char* key, std::vector<std::string>& warnings) {
    const std::string text = ini.Read("FALHAS", key, "");
    if (text.empty()) return {};
    if (!IsDigits(text) || text.size() > 5) {
        warnings.push_back(std::string("[FALHAS] ") + key + "=" + text +
                           " ignorado (codigo de retorno de 5 digitos)");
        return {};
    }
    // Left-padded to five digits: "6099" becomes "06099", "99" becomes "00099"; an empty result
    // means the fault is not set.
    return std::string(5 - text.size(), '0') + text;
}

// The device keys live in [SAT]; [EMULADOR] is read as another name for it.
const char* DeviceSection(const IniFile& ini, const char* key) {
    // Chosen per key, so one file may mix both sections; a key present in [SAT] wins over
    // [EMULADOR].
    return ini.Has("SAT", key) ? "SAT" : "EMULADOR";
}

}  // namespace

// Matched case-insensitively and over the whole length: "enviardadosvenda" matches
// EnviarDadosVenda, "EnviarDados" does not.
bool FaultSettings::AppliesTo(const std::string& function) const {
    if (functions.empty()) return true;
    return std::any_of(functions.begin(), functions.end(), [&](const std::string& f) {
        return f.size() == function.size() &&
               std::equal(f.begin(), f.end(), function.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    });
}

EmulatorSettings EmulatorSettings::Load() {
    EmulatorSettings s;
    IniFile ini;
    // With the variable unset or empty, iniPath stays empty; a named but missing file only adds a
    // warning.
    if (const char* env = std::getenv("SAT_EMULADOR_INI"); env && *env) {
        s.iniPath = env;
        ini = IniFile(s.iniPath);
        if (!ini.Exists())
            s.warnings.push_back("arquivo de configuracao " + s.iniPath.string() +
                                 " nao encontrado; usando padroes");
    }
    auto& w = s.warnings;
    const auto dev = [&ini](const char* key) { return DeviceSection(ini, key); };

    const std::string serial = ini.Read(dev("NumeroSerie"), "NumeroSerie", s.serialNumber);
    if (serial.size() == 9 && IsDigits(serial))
        s.serialNumber = serial;
    else
        w.push_back("[SAT] NumeroSerie=" + serial + " ignorado (9 digitos)");
    s.activationCode = ini.Read(dev("CodigoAtivacao"), "CodigoAtivacao", s.activationCode);
    s.emergencyCode = ini.Read(dev("CodigoEmergencia"), "CodigoEmergencia", s.emergencyCode);
    const std::string state = ini.Read(dev("ArquivoEstado"), "ArquivoEstado", "");
    s.stateFile = state.empty() ? DefaultStateFolder() / "estado.txt" : std::filesystem::path(state);
    // A relative ArquivoEstado is taken from the INI's folder, not the working directory:
    // ArquivoEstado=dados/sat.txt with the INI in /opt/sat gives /opt/sat/dados/sat.txt.
    if (s.stateFile.is_relative() && !s.iniPath.empty()) s.stateFile = s.iniPath.parent_path() / s.stateFile;
    // Unlike the IsYes flags, only the exact value "N" turns this off; "n" or "0" still mean
    // activated.
    s.activatedInitially = ini.Read(dev("AtivadoInicialmente"), "AtivadoInicialmente", "S") != "N";
    s.cUF = ReadInt(ini, dev("cUF"), "cUF", s.cUF, 11, 53, w);
    s.tpAmb = ReadInt(ini, dev("TipoAmbiente"), "TipoAmbiente", s.tpAmb, 1, 2, w);
    s.cancelWindowMinutes = ReadInt(ini, dev("PrazoCancelamentoMinutos"), "PrazoCancelamentoMinutos",
                                    s.cancelWindowMinutes, 0, 100000, w);
    s.keptSessions = ReadInt(ini, dev("SessoesGuardadas"), "SessoesGuardadas", s.keptSessions, 1, 10000, w);

    IssuerIdentity& e = s.issuer;
    e.xNome = ini.Read("EMITENTE", "xNome", e.xNome);
    e.xFant = ini.Read("EMITENTE", "xFant", e.xFant);
    e.xLgr = ini.Read("EMITENTE", "xLgr", e.xLgr);
    e.nro = ini.Read("EMITENTE", "nro", e.nro);
    e.xCpl = ini.Read("EMITENTE", "xCpl", e.xCpl);
    e.xBairro = ini.Read("EMITENTE", "xBairro", e.xBairro);
    e.xMun = ini.Read("EMITENTE", "xMun", e.xMun);
    const std::string cep = ini.Read("EMITENTE", "CEP", e.CEP);
    if (cep.size() == 8 && IsDigits(cep))
        e.CEP = cep;
    else
        w.push_back("[EMITENTE] CEP=" + cep + " ignorado (8 digitos)");

    TaxpayerSettings& t = s.taxpayer;
    // An empty CNPJ is allowed and means not known to the device; a non-empty one that fails the
    // check is warned about and cleared to empty.
    const auto cnpjKey = [&](const char* key) {
        const std::string v = ini.Read("CONTRIBUINTE", key, "");
        if (v.empty() || IsValidCnpj(v)) return v;
        w.push_back(std::string("[CONTRIBUINTE] ") + key + "=" + v + " ignorado (CNPJ invalido)");
        return std::string();
    };
    t.cnpj = cnpjKey("CNPJ");
    t.softwareHouseCnpj = cnpjKey("CNPJSoftwareHouse");
    t.ie = ini.Read("CONTRIBUINTE", "IE", "");
    t.im = ini.Read("CONTRIBUINTE", "IM", "");
    t.signAC = ini.Read("CONTRIBUINTE", "signAC", "");
    t.regime = ReadInt(ini, "CONTRIBUINTE", "cRegTrib", t.regime, 1, 3, w);
    // The range 1..3 lets 2 through, so it is refused here with its own message and replaced by 1;
    // only 1 or 3 leave this function.
    if (t.regime == 2) {
        w.push_back("[CONTRIBUINTE] cRegTrib=2 ignorado (1 Simples Nacional ou 3 regime normal)");
        t.regime = 1;
    }

    FaultSettings& f = s.faults;
    f.delayMs = ReadInt(ini, "FALHAS", "AtrasoMs", 0, 0, 600000, w);
    f.forcedCode = ReadCode(ini, "CodigoRetorno", w);
    f.forcedCodeOnce = ReadCode(ini, "CodigoRetornoProximo", w);
    f.garbage = IsYes(ini.Read("FALHAS", "RespostaLixo", "N"));
    f.crash = IsYes(ini.Read("FALHAS", "Abortar", "N"));
    const std::string kill = ini.Read("FALHAS", "MatarProximo", "");
    // Only the all-upper or all-lower spellings count; "Entrada" is warned about and sets no kill.
    if (kill == "ENTRADA" || kill == "entrada")
        f.killOnce = FaultSettings::Kill::OnEntry;
    else if (kill == "APOS_GRAVAR" || kill == "apos_gravar")
        f.killOnce = FaultSettings::Kill::AfterRecording;
    else if (!kill.empty())
        w.push_back("[FALHAS] MatarProximo=" + kill + " ignorado (ENTRADA ou APOS_GRAVAR)");
    // Comma-separated, trimmed of spaces and tabs, empty entries dropped: " AtivarSAT ,
    // ,ConsultarSAT" gives two names.
    std::istringstream list(ini.Read("FALHAS", "Funcoes", ""));
    for (std::string name; std::getline(list, name, ',');) {
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        if (!name.empty()) f.functions.push_back(name);
    }
    return s;
}

}  // namespace satemu
