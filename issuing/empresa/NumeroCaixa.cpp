#include "issuing/empresa/NumeroCaixa.h"

#include <cstddef>
#include <limits>
#include <stdexcept>

namespace issuing {

unsigned NumeroCaixa(const std::string& gCaixa) {
    const auto invalido = [&gCaixa] {
        return std::invalid_argument("'" + gCaixa + "' não é um valor inteiro válido");
    };
    std::size_t i = 0;
    while (i < gCaixa.size() && gCaixa[i] == ' ') ++i;
    if (i < gCaixa.size() && gCaixa[i] == '+') ++i;
    if (i == gCaixa.size()) throw invalido();
    unsigned long long valor = 0;
    for (; i < gCaixa.size(); ++i) {
        const char c = gCaixa[i];
        if (c < '0' || c > '9') throw invalido();
        valor = valor * 10 + static_cast<unsigned>(c - '0');
        if (valor > std::numeric_limits<int>::max()) throw invalido();
    }
    return static_cast<unsigned>(valor);
}

}  // namespace issuing
