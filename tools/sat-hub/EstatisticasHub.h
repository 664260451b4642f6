#pragma once
// Calls and errors per terminal since the hub started, for the status page.
// Thread-safe.

#include <map>
#include <mutex>
#include <string>

namespace sathub {

struct ContagemCaixa {
    long chamadas = 0;
    long erros = 0;  // refused by the hub, or answered by the device with a code not ending in 000
    std::string ultimaFuncao;
    std::string ultimoCodigo;
};

class EstatisticasHub {
  public:
    void Conta(int caixa, const std::string& funcao, const std::string& codigo, bool erro);
    std::map<int, ContagemCaixa> Copia() const;

  private:
    mutable std::mutex mutex_;
    std::map<int, ContagemCaixa> porCaixa_;
};

}  // namespace sathub
