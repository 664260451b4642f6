// What the emulated device remembers between calls and between runs, kept as "key=value" lines
// in the state file. Coupon XML, session answers and the log live in their own files beside it.
#pragma once

#include <deque>
#include <filesystem>
#include <string>

namespace satemu {

struct DeviceState {
    bool activated = true;       // a fresh emulator comes ready for sales, like a kit device
    std::string taxpayerCnpj;    // set by AtivarSAT; empty: any valid issuer CNPJ is accepted
    int cUF = 0;                 // set by AtivarSAT; 0: the setting's
    std::string activationCode;  // set by TrocarCodigoDeAtivacao; empty: the setting's
    int operationState = 0;      // ESTADO_OPERACAO: 0 unblocked, 2 blocked by the taxpayer, ...
    std::string linkedPair;      // 28 digits linked by AssociarAssinatura; empty: none yet
    std::string linkedSignAC;
    int lastCouponNumber = 0;  // nCFe of the last coupon issued (sales and cancellations)
    std::string firstKey;      // keys of the first and last coupon kept in memory
    std::string lastKey;
    std::string lastSaleKey;   // the sale that CancelarUltimaVenda may cancel
    std::string lastSaleTime;  // its emission time stamp, YYYYMMDDhhmmss
    bool lastSaleCancelled = false;
    std::string lastCouponTime;
    std::string lastCommunication;
    std::string lanType = "DHCP", lanIp = "192.168.0.50", lanMask = "255.255.255.0",
                lanGateway = "192.168.0.1", lanDns1 = "192.168.0.1", lanDns2 = "8.8.8.8";
    int lastFiscalSession = 0;  // session of the last EnviarDadosVenda or CancelarUltimaVenda; 0: none
    std::deque<int> sessions;   // session numbers with a kept answer, oldest first

    // Parses the text; false (and a reason) when it is not a state file of this emulator.
    bool Parse(const std::string& text, std::string& problem);
    // withSessions false leaves out the kept-session list (to tell whether the rest changed).
    std::string Serialize(bool withSessions = true) const;
};

}  // namespace satemu
