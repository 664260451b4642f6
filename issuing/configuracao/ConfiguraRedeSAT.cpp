/*
 * Copies the network settings of the shop's configuration into the SAT component's network record.
 * The interface, Wi-Fi security and LAN type are option indexes translated through OpcoesSAT,
 * which throw for an index outside their list. Every other field is copied as stored.
 */
#include "issuing/configuracao/ConfiguracaoSAT.h"
#include "issuing/configuracao/OpcoesSAT.h"
#include "issuing/empresa/ConfigEmpresa.h"
#include "issuing/fiscal/DmFiscal.h"

namespace issuing {

void ConfiguraRedeSAT(const TConfigEmpresa& config, TDmFiscal& fiscal) {
    sat::TRede& rede = fiscal.FiscalSAT1.Rede();
    rede.tipoInter = TipoInterface(config.sSAT_TIPO_REDE);
    rede.SSID = config.sSAT_WIFI_SSID;
    rede.seg = SegSemFio(config.sSAT_WIFI_SEG);
    rede.codigo = config.sSAT_WIFI_SENHA;
    rede.tipoLan = TipoLan(config.sSAT_PROTOCOLO_REDE);
    // The fixed-IP, PPPoE and proxy fields are copied whatever interface or LAN type is chosen.
    rede.lanIP = config.sIPFIX_IP;
    rede.lanMask = config.sIPFIX_MASK;
    rede.lanGW = config.sIPFIX_GATEWAY;
    rede.lanDNS1 = config.sIPFIX_DNS1;
    rede.lanDNS2 = config.sIPFIX_DNS2;
    rede.usuario = config.sSAT_PPPoE_USER;
    rede.senha = config.sSAT_PPPoE_LOGIN;
    rede.proxy = config.sSAT_REDE_PROXY;
    rede.proxy_ip = config.sSAT_REDE_IP;
    rede.proxy_porta = config.sSAT_REDE_PORTA;
    rede.proxy_user = config.sSAT_REDE_USER;
    rede.proxy_senha = config.sSAT_REDE_LOGIN;
}

}  // namespace issuing
