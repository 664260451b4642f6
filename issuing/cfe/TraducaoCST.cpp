/*
 * Parses the shop's TRADUCAO_CST setting into a map from an ICMS situation code to the code it
 * goes out as, and looks codes up in that map. Le splits the text on commas or semicolons, skips
 * empty entries and throws at the first bad entry, so a partly valid setting yields no table at
 * all.
 */
#include "issuing/cfe/TraducaoCST.h"

#include <stdexcept>
#include <string>

#include "platform/core/Text.h"

namespace issuing {

namespace {

bool TemGrupo(int codigo) {
    // These are the six situations with a CF-e group; 0 stands for "00".
    return codigo == 0 || codigo == 20 || codigo == 90 || codigo == 40 || codigo == 41 || codigo == 60;
}

[[noreturn]] void Invalida(std::string_view entrada, const std::string& motivo) {
    throw std::invalid_argument("tradução de CST \"" + std::string(entrada) +
                                "\" inválida em ArqVerifica.ini, [SAT] TRADUCAO_CST: " + motivo);
}

// Exactly two digits after trimming: "07" gives 7, while "7" or "7a" throw, naming the whole
// entry.
int Codigo(std::string_view texto, std::string_view entrada) {
    const std::string_view t = platform::Trim(texto);
    if (t.size() != 2 || !platform::AllDigits(t))
        Invalida(entrada, "escreva dois códigos de dois dígitos, como 10=90");
    return (t[0] - '0') * 10 + (t[1] - '0');
}

}  // namespace

TTraducaoCST TTraducaoCST::Le(std::string_view texto) {
    TTraducaoCST traducao;
    while (!texto.empty()) {
        // For example, "10=90; 70=90," yields "10=90", then "70=90" after trimming, then an empty
        // trailing entry that is skipped.
        const std::size_t fim = texto.find_first_of(",;");
        const std::string_view entrada = platform::Trim(texto.substr(0, fim));
        texto = fim == std::string_view::npos ? std::string_view() : texto.substr(fim + 1);
        if (entrada.empty()) continue;
        const std::size_t igual = entrada.find('=');
        if (igual == std::string_view::npos)
            Invalida(entrada, "escreva dois códigos de dois dígitos, como 10=90");
        const int de = Codigo(entrada.substr(0, igual), entrada);
        const int para = Codigo(entrada.substr(igual + 1), entrada);
        if (!TemGrupo(para))
            Invalida(entrada, "o código de destino deve ter grupo no CF-e: 00, 20, 90, 40, 41 ou 60");
        // emplace fails for a source code already present, so "10=90,10=40" throws at the second
        // entry. Several sources may share one target.
        if (!traducao.mapa_.emplace(de, para).second) Invalida(entrada, "o código já foi traduzido antes");
    }
    return traducao;
}

std::optional<int> TTraducaoCST::Traduz(int situacao) const {
    const auto achado = mapa_.find(situacao);
    if (achado == mapa_.end()) return std::nullopt;
    return achado->second;
}

}  // namespace issuing
