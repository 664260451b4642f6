#include "tests/support/ServidorPrivado.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace {

std::string Script() {
    return std::string(FIREBIRD_PRIVADO_SCRIPT);
}

std::string Aspas(const std::string& texto) {
    return "'" + texto + "'";
}

}  // namespace

ServidorPrivado::ServidorPrivado() {
    const std::filesystem::path servidor = pasta_ / "servidor";
    Roda("init " + Aspas(servidor.string()) + " " + Senha() + " > " + Aspas((pasta_ / "porta.txt").string()));
    std::ifstream(pasta_ / "porta.txt") >> porta_;
    if (porta_ <= 0) throw std::runtime_error("firebird-privado.sh init não informou a porta");
    Inicia();
}

ServidorPrivado::~ServidorPrivado() {
    try {
        Para();
    } catch (const std::exception&) {
        // The folder goes anyway; a server left running would only hold files being removed.
    }
}

void ServidorPrivado::Para() {
    Roda("stop " + Aspas((pasta_ / "servidor").string()));
}

void ServidorPrivado::Inicia() {
    // $PPID of the shell that runs the command is this process: a test that crashes does not
    // leave its server running.
    Roda("start " + Aspas((pasta_ / "servidor").string()) + " \"$PPID\"");
}

std::string ServidorPrivado::Banco(const std::filesystem::path& arquivo) const {
    return "127.0.0.1/" + std::to_string(porta_) + ":" + arquivo.string();
}

void ServidorPrivado::Roda(const std::string& acao) const {
    const std::string comando = "bash " + Aspas(Script()) + " " + acao;
    if (std::system(comando.c_str()) != 0) throw std::runtime_error("falhou: " + comando);
}
