#pragma once

#include <string>

namespace sat {

enum class TTipoInterface { infETHE, infWIFI };
enum class TSegSemFio { segNONE, segWEP, segWPA, segWPA2, segWPA_PERSONAL, segWPA_ENTERPRISE };
enum class TTipoLan { lanDHCP, lanPPPoE, lanIPFIX };

// The device's network settings (ER SAT "config" document). Plain data owned
// by TFiscalSAT; GerarXML/LerXML convert to and from the device's XML.
class TRede {
  public:
    TTipoInterface tipoInter = TTipoInterface::infETHE;
    std::string SSID;
    TSegSemFio seg = TSegSemFio::segNONE;
    std::string codigo;  // wireless key
    TTipoLan tipoLan = TTipoLan::lanDHCP;
    std::string lanIP;
    std::string lanMask;
    std::string lanGW;
    std::string lanDNS1;
    std::string lanDNS2;
    std::string usuario;  // PPPoE
    std::string senha;    // PPPoE
    int proxy = 0;        // 0 none, 1 configured proxy, 2 transparent proxy
    std::string proxy_ip;
    int proxy_porta = 0;
    std::string proxy_user;
    std::string proxy_senha;

    void Clear();

    // The "config" document the device's ConfigurarInterfaceDeRede expects;
    // only the groups the chosen interface, addressing and proxy use.
    std::string GerarXML() const;

    // Reads a "config" document; tags that are missing keep their value.
    void LerXML(const std::string& xml);
};

const char* TipoLanToStr(TTipoLan valor);
// "DHCP", "PPPoE", "IPFIX" (case-insensitive); anything else gives lanDHCP.
TTipoLan StrToTipoLan(const std::string& texto);

}  // namespace sat
