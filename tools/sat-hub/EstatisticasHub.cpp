/*
 * Keeps per-terminal counters under one mutex. Conta creates a terminal's entry on its first call,
 * and Copia returns a snapshot of the whole map taken under the lock.
 */
#include "tools/sat-hub/EstatisticasHub.h"

namespace sathub {

void EstatisticasHub::Conta(int caixa, const std::string& funcao, const std::string& codigo, bool erro) {
    std::lock_guard<std::mutex> trava(mutex_);
    ContagemCaixa& c = porCaixa_[caixa];
    ++c.chamadas;
    if (erro) ++c.erros;
    c.ultimaFuncao = funcao;
    c.ultimoCodigo = codigo;
}

std::map<int, ContagemCaixa> EstatisticasHub::Copia() const {
    std::lock_guard<std::mutex> trava(mutex_);
    return porCaixa_;
}

}  // namespace sathub
