/*
 * Keeps a bounded record of which terminal took each recent session number, in memory and in an
 * append-only file. The constructor replays the file into memory; Reserva and Sorteia record new
 * numbers through Grava, which appends a line and compacts the file through Regrava. dono_ maps
 * number to terminal and ordem_ lists the same numbers oldest first; Acrescenta keeps the two in
 * step and drops the oldest past guardadas_. The public methods take mutex_, and Acrescenta, Grava
 * and Regrava run only under it or inside the constructor.
 */
#include "tools/sat-hub/SessoesRecentes.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/core/AtomicFile.h"

namespace sathub {

// Replaying in file order means a number written twice ends up at the newest end, as it was last
// used.
SessoesRecentes::SessoesRecentes(std::filesystem::path arquivo, int guardadas)
    : arquivo_(std::move(arquivo)), guardadas_(static_cast<std::size_t>(guardadas)) {
    {
        std::ifstream entrada(arquivo_);
        int sessao = 0, caixa = 0;
        while (entrada >> sessao >> caixa) {
            // Counted before the range check, so skipped lines still count toward the size that
            // triggers compaction.
            ++linhasNoArquivo_;
            if (sessao < 0 || sessao > 999999 || caixa < 0 || caixa > 999) continue;
            Acrescenta(sessao, caixa);
        }
    }
    // Opened only after the read, in append mode, so the lines just replayed stay in the file.
    saida_.open(arquivo_, std::ios::app);
    if (!saida_)
        throw std::runtime_error("não foi possível gravar " + arquivo_.string() +
                                 "; dê ao usuário do sat-hub escrita na pasta ou mude ARQUIVO_SESSOES");
}

// Example with guardadas_ 3 and ordem_ [5,7,9]: Acrescenta(7,2) gives [5,9,7]; Acrescenta(11,1)
// then gives [9,7,11] and removes 5 from dono_.
void SessoesRecentes::Acrescenta(int sessao, int caixa) {
    const auto it = dono_.find(sessao);
    if (it != dono_.end()) {
        ordem_.erase(std::find(ordem_.begin(), ordem_.end(), sessao));
    }
    dono_[sessao] = caixa;
    ordem_.push_back(sessao);
    while (ordem_.size() > guardadas_) {
        dono_.erase(ordem_.front());
        ordem_.pop_front();
    }
}

int SessoesRecentes::Dono(int sessao) const {
    std::lock_guard<std::mutex> trava(mutex_);
    const auto it = dono_.find(sessao);
    return it == dono_.end() ? -1 : it->second;
}

bool SessoesRecentes::Reserva(int sessao, int caixa) {
    std::lock_guard<std::mutex> trava(mutex_);
    const auto it = dono_.find(sessao);
    if (it != dono_.end()) {
        // The terminal's own number again (its recovery asking, a repeated call): nothing to record.
        return it->second == caixa;
    }
    Grava(sessao, caixa);
    return true;
}

void SessoesRecentes::Grava(int sessao, int caixa) {
    Acrescenta(sessao, caixa);
    saida_ << sessao << ' ' << caixa << '\n' << std::flush;
    // With guardadas_ 1000, the append that brings the file to 2000 lines rewrites it down to the
    // at most 1000 numbers kept.
    if (++linhasNoArquivo_ >= 2 * guardadas_) Regrava();
}

int SessoesRecentes::Sorteia(int caixa) {
    // Not even one of the terminal's own recent numbers: the device would
    // forget what it answered under it.
    std::uniform_int_distribution<int> sorteio(0, 999998);
    std::lock_guard<std::mutex> trava(mutex_);
    // Draws again until the number is not held by any terminal, including `caixa` itself.
    int sessao = sorteio(gerador_);
    while (dono_.count(sessao) > 0) sessao = sorteio(gerador_);
    Grava(sessao, caixa);
    return sessao;
}

void SessoesRecentes::Regrava() {
    std::ostringstream texto;
    for (const int sessao : ordem_) texto << sessao << ' ' << dono_.at(sessao) << '\n';
    // Closed before the atomic rewrite and reopened afterwards, so later appends go to the
    // rewritten file.
    saida_.close();
    platform::WriteFileAtomic(arquivo_, texto.str());
    saida_.open(arquivo_, std::ios::app);
    linhasNoArquivo_ = ordem_.size();
}

}  // namespace sathub
