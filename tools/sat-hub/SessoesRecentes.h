#pragma once
// Which terminal used each recent session number, so that no terminal reads
// another's answer by asking the device about a number they both used. The
// last `guardadas` numbers are kept, in memory and in a file (one "session
// terminal" line each, appended), so a restarted hub still knows them; the
// file is rewritten with only those once it holds twice as many lines.
// Thread-safe.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <unordered_map>

namespace sathub {

class SessoesRecentes {
  public:
    // Reads `arquivo` when it exists. Throws std::runtime_error when it cannot
    // be opened for appending.
    SessoesRecentes(std::filesystem::path arquivo, int guardadas);

    // The terminal that used `sessao` lately, or -1.
    int Dono(int sessao) const;

    // Takes `sessao` for `caixa`: false, and nothing changes, when another
    // terminal used it lately.
    bool Reserva(int sessao, int caixa);

    // A number no terminal used lately, taken for `caixa`.
    int Sorteia(int caixa);

  private:
    void Acrescenta(int sessao, int caixa);  // in memory
    void Grava(int sessao, int caixa);       // in memory and in the file
    void Regrava();

    std::filesystem::path arquivo_;
    std::size_t guardadas_;
    mutable std::mutex mutex_;
    std::unordered_map<int, int> dono_;
    std::deque<int> ordem_;  // oldest first; a number appears once
    std::size_t linhasNoArquivo_ = 0;
    std::ofstream saida_;
    std::mt19937 gerador_{std::random_device{}()};
};

}  // namespace sathub
