#pragma once

#include <string>

#include "platform/dynlib/DynamicLibrary.h"

// The test's own handle on the fake SAT library (the same mapping the binding
// loads), to choose answers and read back what the binding passed.
class FakeSat {
  public:
    explicit FakeSat(const std::string& caminho) {
        if (!biblioteca_.Load(caminho)) throw std::runtime_error(biblioteca_.LastError());
        definir_ = reinterpret_cast<Definir>(biblioteca_.Symbol("FakeSat_DefinirResposta"));
        limpar_ = reinterpret_cast<Limpar>(biblioteca_.Symbol("FakeSat_Limpar"));
        ultima_ = reinterpret_cast<Ultima>(biblioteca_.Symbol("FakeSat_UltimaChamada"));
        limpar_();
    }
    ~FakeSat() { limpar_(); }

    void Responder(const std::string& funcao, const std::string& resposta) {
        definir_(funcao.c_str(), resposta.c_str());
    }
    std::string UltimaChamada() const { return ultima_(); }

  private:
    using Definir = void (*)(const char*, const char*);
    using Limpar = void (*)();
    using Ultima = const char* (*)();
    platform::DynamicLibrary biblioteca_;
    Definir definir_ = nullptr;
    Limpar limpar_ = nullptr;
    Ultima ultima_ = nullptr;
};
