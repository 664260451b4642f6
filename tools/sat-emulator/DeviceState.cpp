/*
 * Reads and writes DeviceState as a header line, key=value lines and a closing "# fim". Parse maps
 * each key to a handler that assigns its member and validates the value. Unknown keys are skipped,
 * and a text with no end marker is reported as truncated. Serialize writes the same keys in a
 * fixed order, with the session list last. Parse assigns into the existing object, so fields
 * absent from the text keep their current values and sessao lines are appended to any sessions
 * already held.
 */
#include "tools/sat-emulator/DeviceState.h"

#include "tools/sat-emulator/FiscalId.h"

#include <functional>
#include <map>
#include <sstream>

namespace satemu {

namespace {

// The first line must match this text exactly, or Parse refuses the file.
constexpr const char* kHeader = "# estado do emulador SAT v1";

// At most 9 digits, so std::stoi cannot overflow an int; "999999999" is the largest value
// accepted.
bool ToInt(const std::string& v, int& out) {
    if (!IsDigits(v) || v.size() > 9) return false;
    out = std::stoi(v);
    return true;
}

}  // namespace

bool DeviceState::Parse(const std::string& text, std::string& problem) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) {
        problem = "cabecalho ausente";
        return false;
    }
    // Each handler assigns before validating, so a refused line may already have set its member;
    // Parse then returns false anyway.
    std::map<std::string, std::function<bool(const std::string&)>> fields{
        {"ativado",
         [&](const std::string& v) {
             // Any value other than "S" sets false, but only "S" or "N" pass.
             activated = v == "S";
             return v == "S" || v == "N";
         }},
        {"cnpjContribuinte",
         [&](const std::string& v) {
             taxpayerCnpj = v;
             return v.empty() || IsDigits(v);
         }},
        {"cUF", [&](const std::string& v) { return ToInt(v, cUF); }},
        {"codigoAtivacao",
         [&](const std::string& v) {
             activationCode = v;
             return true;
         }},
        {"estadoOperacao",
         [&](const std::string& v) { return ToInt(v, operationState) && operationState <= 4; }},
        {"cnpjsAssociados",
         [&](const std::string& v) {
             linkedPair = v;
             return v.empty() || IsDigits(v);
         }},
        {"signACAssociado",
         [&](const std::string& v) {
             linkedSignAC = v;
             return true;
         }},
        {"ultimoNumeroCFe", [&](const std::string& v) { return ToInt(v, lastCouponNumber); }},
        {"primeiraChave",
         [&](const std::string& v) {
             firstKey = v;
             return true;
         }},
        {"ultimaChave",
         [&](const std::string& v) {
             lastKey = v;
             return true;
         }},
        {"ultimaVendaChave",
         [&](const std::string& v) {
             lastSaleKey = v;
             return true;
         }},
        {"ultimaVendaDataHora",
         [&](const std::string& v) {
             lastSaleTime = v;
             return true;
         }},
        {"ultimaVendaCancelada",
         [&](const std::string& v) {
             lastSaleCancelled = v == "S";
             return v == "S" || v == "N";
         }},
        {"ultimoCFeDataHora",
         [&](const std::string& v) {
             lastCouponTime = v;
             return true;
         }},
        {"ultimaComunicacao",
         [&](const std::string& v) {
             lastCommunication = v;
             return true;
         }},
        {"lanTipo",
         [&](const std::string& v) {
             lanType = v;
             return true;
         }},
        {"lanIP",
         [&](const std::string& v) {
             lanIp = v;
             return true;
         }},
        {"lanMascara",
         [&](const std::string& v) {
             lanMask = v;
             return true;
         }},
        {"lanGateway",
         [&](const std::string& v) {
             lanGateway = v;
             return true;
         }},
        {"lanDNS1",
         [&](const std::string& v) {
             lanDns1 = v;
             return true;
         }},
        {"lanDNS2",
         [&](const std::string& v) {
             lanDns2 = v;
             return true;
         }},
        {"ultimaSessaoFiscal", [&](const std::string& v) { return ToInt(v, lastFiscalSession); }},
        {"sessao",
         [&](const std::string& v) {
             // Each sessao line appends one number, so line order gives the deque's oldest-first
             // order. Duplicates are not refused.
             int n = 0;
             if (!ToInt(v, n)) return false;
             sessions.push_back(n);
             return true;
         }},
    };
    bool complete = false;
    while (std::getline(in, line)) {
        // Anything after the end marker is ignored.
        if (line == "# fim") {
            complete = true;
            break;
        }
        // The value is everything after the first '=', so values may themselves contain '='.
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            problem = "linha sem '=': " + line.substr(0, 40);
            return false;
        }
        const auto it = fields.find(line.substr(0, eq));
        if (it == fields.end()) continue;  // a later version's field
        // Values are not trimmed, so "cUF= 35" fails the digit check.
        if (!it->second(line.substr(eq + 1))) {
            problem = "valor invalido em " + line.substr(0, 60);
            return false;
        }
    }
    // Running out of lines before "# fim" fails even when every line was valid, which catches a
    // cut-off write.
    if (!complete) problem = "arquivo truncado";
    return complete;
}

std::string DeviceState::Serialize(bool withSessions) const {
    std::ostringstream out;
    out << kHeader << '\n'
        << "ativado=" << (activated ? "S" : "N") << '\n'
        << "cnpjContribuinte=" << taxpayerCnpj << '\n'
        << "cUF=" << cUF << '\n'
        << "codigoAtivacao=" << activationCode << '\n'
        << "estadoOperacao=" << operationState << '\n'
        << "cnpjsAssociados=" << linkedPair << '\n'
        << "signACAssociado=" << linkedSignAC << '\n'
        << "ultimoNumeroCFe=" << lastCouponNumber << '\n'
        << "primeiraChave=" << firstKey << '\n'
        << "ultimaChave=" << lastKey << '\n'
        << "ultimaVendaChave=" << lastSaleKey << '\n'
        << "ultimaVendaDataHora=" << lastSaleTime << '\n'
        << "ultimaVendaCancelada=" << (lastSaleCancelled ? "S" : "N") << '\n'
        << "ultimoCFeDataHora=" << lastCouponTime << '\n'
        << "ultimaComunicacao=" << lastCommunication << '\n'
        << "lanTipo=" << lanType << '\n'
        << "lanIP=" << lanIp << '\n'
        << "lanMascara=" << lanMask << '\n'
        << "lanGateway=" << lanGateway << '\n'
        << "lanDNS1=" << lanDns1 << '\n'
        << "lanDNS2=" << lanDns2 << '\n'
        << "ultimaSessaoFiscal=" << lastFiscalSession << '\n';
    // Only the sessao lines depend on withSessions; every other field is written on every call.
    if (withSessions)
        for (int s : sessions) out << "sessao=" << s << '\n';
    out << "# fim\n";
    return out.str();
}

}  // namespace satemu
