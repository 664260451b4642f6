#pragma once
// The shop's translation of ICMS situation codes that have no CF-e group
// under the normal regime (10, 30, 50, 70, ...) into one that has (00, 20, 90
// in ICMS00; 40, 41, 60 in ICMS40), as its accountant decides: the key
// TRADUCAO_CST of section [SAT] in ArqVerifica.ini, for example
// "10=90, 70=90, 30=40". Empty by default: such a code then stops the sale before it is sent, never going out
// as another code on the program's own guess.

#include <map>
#include <optional>
#include <string_view>

namespace issuing {

class TTraducaoCST {
  public:
    TTraducaoCST() = default;

    // Entries "kk=kk" separated by "," or ";", blanks anywhere. Throws
    // std::invalid_argument naming the entry that is not two two-digit codes,
    // whose target has no CF-e group, or whose code is given twice.
    static TTraducaoCST Le(std::string_view texto);

    // The code that `situacao` goes out as; empty when the shop gave none.
    std::optional<int> Traduz(int situacao) const;

    bool Vazia() const { return mapa_.empty(); }

  private:
    std::map<int, int> mapa_;
};

}  // namespace issuing
