/*
 * Converts the device's network settings to and from its "config" XML by building and searching
 * strings, without a general XML parser. The name tables follow the order of the enumerations that
 * index them. Writing trims each value and escapes the five XML special characters; reading takes
 * the first matching tag, unescapes it and trims it. LerXML overwrites only the fields whose tag
 * is present.
 */
#include "sat/device/Rede.h"

#include <array>
#include <charconv>

#include "platform/core/Text.h"
#include "sat/device/SATTexto.h"

namespace sat {

namespace {

constexpr std::array<const char*, 2> kTipoInter = {"ETHE", "WIFI"};
constexpr std::array<const char*, 6> kSeg = {"NONE", "WEP", "WPA", "WPA2", "WPA-PERSONAL", "WPA-ENTERPRISE"};
constexpr std::array<const char*, 3> kTipoLan = {"DHCP", "PPPoE", "IPFIX"};

// Escapes the five characters XML reserves, so <a&b> becomes &lt;a&amp;b&gt;.
std::string Escapar(const std::string& valor) {
    std::string saida;
    for (char c : valor) {
        switch (c) {
            case '&':
                saida += "&amp;";
                break;
            case '<':
                saida += "&lt;";
                break;
            case '>':
                saida += "&gt;";
                break;
            case '"':
                saida += "&quot;";
                break;
            case '\'':
                saida += "&#39;";
                break;
            default:
                saida += c;
        }
    }
    return saida;
}

// Decodes only the five entities that Escapar writes; any other sequence, such as &#60;, is copied
// as it is. A single pass turns &amp;lt; into &lt; and not into <.
std::string Desescapar(const std::string& valor) {
    static const std::array<std::pair<const char*, char>, 5> entidades = {
        {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}}};
    std::string saida;
    for (std::size_t i = 0; i < valor.size();) {
        bool trocou = false;
        if (valor[i] == '&') {
            for (const auto& [texto, caractere] : entidades) {
                const std::string_view entidade(texto);
                // compare stops at the end of the text, so a short tail such as "&am" does not
                // match and is copied as it is.
                if (valor.compare(i, entidade.size(), entidade) == 0) {
                    saida += caractere;
                    i += entidade.size();
                    trocou = true;
                    break;
                }
            }
        }
        if (!trocou) saida += valor[i++];
    }
    return saida;
}

// An empty value still gives both tags, for example <SSID></SSID>.
void Campo(std::string& xml, const char* tag, const std::string& valor) {
    xml += '<';
    xml += tag;
    xml += '>';
    xml += Escapar(platform::Trimmed(valor));
    xml += "</";
    xml += tag;
    xml += '>';
}

// Value of the first <tag>...</tag>, or nothing when the tag is absent.
bool LerCampo(const std::string& xml, const std::string& tag, std::string& valor) {
    const std::string abre = "<" + tag + ">";
    const auto inicio = xml.find(abre);
    if (inicio == std::string::npos) {
        // A self-closed tag counts as present and empty, so LerXML clears that field.
        if (xml.find("<" + tag + "/>") != std::string::npos) {
            valor.clear();
            return true;
        }
        return false;
    }
    // The closing tag is searched only after the opening one; an opening tag without its close
    // leaves the field unchanged.
    const auto fim = xml.find("</" + tag + ">", inicio + abre.size());
    if (fim == std::string::npos) return false;
    valor = platform::Trimmed(Desescapar(xml.substr(inicio + abre.size(), fim - inicio - abre.size())));
    return true;
}

// The whole text must be a number: "8080x" or "-" gives 0. Values from LerCampo arrive already
// trimmed.
int ParaInteiro(const std::string& texto) {
    int valor = 0;
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    return erro == std::errc() && fim == texto.data() + texto.size() ? valor : 0;
}

}  // namespace

void TRede::Clear() {
    *this = TRede();
}

const char* TipoLanToStr(TTipoLan valor) {
    return kTipoLan[static_cast<std::size_t>(valor)];
}

TTipoLan StrToTipoLan(const std::string& texto) {
    return static_cast<TTipoLan>(IndiceDoNome(kTipoLan, texto));
}

std::string TRede::GerarXML() const {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><config>";
    // tipoInter and seg index their tables directly, so they must hold values of their
    // enumerations.
    Campo(xml, "tipoInter", kTipoInter[static_cast<std::size_t>(tipoInter)]);
    // An Ethernet DHCP setup with proxy 0 gives only tipoInter, tipoLan and proxy.
    if (tipoInter == TTipoInterface::infWIFI) {
        Campo(xml, "SSID", SSID);
        Campo(xml, "seg", kSeg[static_cast<std::size_t>(seg)]);
        Campo(xml, "codigo", codigo);
    }
    Campo(xml, "tipoLan", TipoLanToStr(tipoLan));
    if (tipoLan == TTipoLan::lanIPFIX) {
        Campo(xml, "lanIP", lanIP);
        Campo(xml, "lanMask", lanMask);
        Campo(xml, "lanGW", lanGW);
        Campo(xml, "lanDNS1", lanDNS1);
        Campo(xml, "lanDNS2", lanDNS2);
    } else if (tipoLan == TTipoLan::lanPPPoE) {
        Campo(xml, "usuario", usuario);
        Campo(xml, "senha", senha);
    }
    // proxy is always written; the address, port and credentials follow only when it is above 0.
    Campo(xml, "proxy", std::to_string(proxy));
    if (proxy > 0) {
        Campo(xml, "proxy_ip", proxy_ip);
        Campo(xml, "proxy_porta", std::to_string(proxy_porta));
        Campo(xml, "proxy_user", proxy_user);
        Campo(xml, "proxy_senha", proxy_senha);
    }
    xml += "</config>";
    return xml;
}

void TRede::LerXML(const std::string& xml) {
    std::string valor;
    if (LerCampo(xml, "tipoInter", valor))
        tipoInter = static_cast<TTipoInterface>(IndiceDoNome(kTipoInter, valor));
    if (LerCampo(xml, "SSID", valor)) SSID = valor;
    if (LerCampo(xml, "seg", valor)) seg = static_cast<TSegSemFio>(IndiceDoNome(kSeg, valor));
    if (LerCampo(xml, "codigo", valor)) codigo = valor;
    if (LerCampo(xml, "tipoLan", valor)) tipoLan = StrToTipoLan(valor);
    if (LerCampo(xml, "lanIP", valor)) lanIP = valor;
    if (LerCampo(xml, "lanMask", valor)) lanMask = valor;
    if (LerCampo(xml, "lanGW", valor)) lanGW = valor;
    if (LerCampo(xml, "lanDNS1", valor)) lanDNS1 = valor;
    if (LerCampo(xml, "lanDNS2", valor)) lanDNS2 = valor;
    if (LerCampo(xml, "usuario", valor)) usuario = valor;
    if (LerCampo(xml, "senha", valor)) senha = valor;
    // A non-numeric proxy reads as 0, which GerarXML treats as having no proxy.
    if (LerCampo(xml, "proxy", valor)) proxy = ParaInteiro(valor);
    if (LerCampo(xml, "proxy_ip", valor)) proxy_ip = valor;
    if (LerCampo(xml, "proxy_porta", valor)) proxy_porta = ParaInteiro(valor);
    if (LerCampo(xml, "proxy_user", valor)) proxy_user = valor;
    if (LerCampo(xml, "proxy_senha", valor)) proxy_senha = valor;
}

}  // namespace sat
