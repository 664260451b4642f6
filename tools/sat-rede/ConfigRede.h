#pragma once
// The settings of the network SAT library, from sat-rede.ini: the file named
// by SAT_REDE_INI, else the one beside the library itself. Read again at every
// call, so that a change applies without restarting the program that loaded it.
//
//   [HUB]
//   URL=http://127.0.0.1:8095       (https://... for TLS; a path after the port replaces /hub/v1)
//   CAIXA=001                       this terminal's number (numero_caixa), 0-998
//   TOKEN=...                       when the hub asks for one
//   TEMPO_LIMITE=60                 seconds to wait for the hub's answer
//   CERTIFICADO=/etc/sat-rede/hub.pem   the hub's certificate or its authority (https only)

#include <filesystem>
#include <string>

namespace satrede {

struct ConfigRede {
    std::string esquemaHostPorta;  // "http://127.0.0.1:8095"
    std::string base = "/hub/v1";
    int caixa = 0;
    std::string token;
    int tempoLimiteSegundos = 60;
    std::string certificado;
    std::filesystem::path arquivo;  // where it was read from
};

// Throws std::runtime_error saying what is missing or wrong and where.
ConfigRede LeConfigRede(const std::filesystem::path& arquivo);

// SAT_REDE_INI, else sat-rede.ini beside the library.
std::filesystem::path ArquivoConfigRede();

}  // namespace satrede
