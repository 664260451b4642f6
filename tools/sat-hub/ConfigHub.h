#pragma once
// The hub's settings, from the file given with --config (sat-hub.ini):
//
//   [HUB]
//   ENDERECO=127.0.0.1          address to listen on
//   PORTA=8095
//   BIBLIOTECA=/opt/sat/libsat.so   the device maker's library
//   CONVENCAO=stdcall           or cdecl
//   CODIGO_ATIVACAO=...         held here only: never sent, never logged
//   CLIENTES=127.0.0.0/8,::1    networks allowed to call (address/bits, comma-separated)
//   FILA_MAXIMA=8               calls that may wait for the device; beyond them, "busy"
//   TAMANHO_MAXIMO=4194304      bytes of one request body
//   TEMPO_LIMITE=30             seconds to read a request, and to wait for the device
//   CERTIFICADO=, CHAVE=        PEM files: both set, the hub speaks TLS only
//   ARQUIVO_SESSOES=            the sessions' owners (default sat-hub-sessoes.txt beside this file)
//   SESSOES_GUARDADAS=10000     how many recent sessions keep their terminal
//   [TOKENS]
//   001=...                     with any entry, every terminal must send its own token
//
// The file holds secrets: the hub refuses to start while others may read it.

#include <filesystem>
#include <map>
#include <string>

namespace sathub {

struct ConfigHub {
    std::string endereco = "127.0.0.1";
    int porta = 8095;
    std::string biblioteca;
    bool cdecl = false;
    std::string codigoAtivacao;
    std::string clientes = "127.0.0.0/8,::1";
    int filaMaxima = 8;
    std::size_t tamanhoMaximo = 4u << 20;
    int tempoLimiteSegundos = 30;
    std::string certificado;
    std::string chave;
    std::filesystem::path arquivoSessoes;
    int sessoesGuardadas = 10000;
    std::map<int, std::string> tokens;  // terminal -> token
    std::filesystem::path arquivo;
};

// Throws std::runtime_error saying what is wrong in which file and how to mend it.
ConfigHub LeConfigHub(const std::filesystem::path& arquivo);

}  // namespace sathub
