/*
 * Encodes text as Code 128 symbol values and then as bar and space modules. The encoder starts in
 * code set C or B depending on the data, switches sets as digit runs begin and end, and appends
 * the weighted checksum. ModulosCode128 then expands each value through the width table.
 */
#include "sat/extrato_report/Code128.h"

#include <array>
#include <stdexcept>

namespace sat::relatorio {
namespace {

// Bar and space widths of the 106 symbols (bar first), from the public Code 128 table.
constexpr std::array<const char*, 107> kPadroes = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

constexpr int kStartB = 104;
constexpr int kStartC = 105;
constexpr int kCodeB = 100;
constexpr int kCodeC = 99;
constexpr int kStop = 106;

bool Digito(char c) {
    return c >= '0' && c <= '9';
}

std::size_t DigitosAPartir(std::string_view s, std::size_t i) {
    std::size_t n = 0;
    while (i + n < s.size() && Digito(s[i + n])) ++n;
    return n;
}

}  // namespace

std::vector<int> SimbolosCode128(std::string_view dados) {
    std::vector<int> simbolos;
    // Code set C pays off for four or more digits (or a text made only of an even digit run).
    auto vale_c = [&](std::size_t i, bool inicio) {
        const std::size_t n = DigitosAPartir(dados, i);
        // A text made entirely of an even digit run starts in C even with only two digits.
        // Otherwise C needs at least four digits, so short digit runs stay in B.
        if (inicio && n == dados.size()) return n >= 2 && n % 2 == 0;
        return n >= 4;
    };
    bool emC = vale_c(0, true);
    simbolos.push_back(emC ? kStartC : kStartB);
    std::size_t i = 0;
    while (i < dados.size()) {
        if (emC) {
            // In C, two digits make one value, so "45" gives 45. Fewer than two digits left ends C
            // with a switch to B.
            if (DigitosAPartir(dados, i) >= 2) {
                simbolos.push_back((dados[i] - '0') * 10 + (dados[i + 1] - '0'));
                i += 2;
                continue;
            }
            simbolos.push_back(kCodeB);
            emC = false;
            continue;
        }
        // A run is entered only when it is even, so no digit is left over at its end. "12345"
        // starts in B, writes "1", then switches to C for "23" and "45".
        if (vale_c(i, false) && DigitosAPartir(dados, i) % 2 == 0) {
            simbolos.push_back(kCodeC);
            emC = true;
            continue;
        }
        const auto c = static_cast<unsigned char>(dados[i]);
        if (c < 32 || c > 127) throw std::invalid_argument("Caractere inválido para Code 128");
        // In B a value is its ASCII code minus 32, so a blank is 0.
        simbolos.push_back(c - 32);
        ++i;
    }
    // The start value has weight 1 and the k-th value has weight k; the sum modulo 103 is the
    // check value. An empty text gives start B alone, so its checksum equals the start value.
    long soma = simbolos.front();
    for (std::size_t k = 1; k < simbolos.size(); ++k) soma += static_cast<long>(k) * simbolos[k];
    simbolos.push_back(static_cast<int>(soma % 103));
    return simbolos;
}

std::vector<bool> ModulosCode128(std::string_view dados) {
    std::vector<int> simbolos = SimbolosCode128(dados);
    simbolos.push_back(kStop);
    std::vector<bool> modulos;
    for (int s : simbolos) {
        bool barra = true;
        // Each pattern digit is a width in modules, alternating bar and space and starting with a
        // bar.
        for (const char* p = kPadroes[static_cast<std::size_t>(s)]; *p != '\0'; ++p) {
            modulos.insert(modulos.end(), static_cast<std::size_t>(*p - '0'), barra);
            barra = !barra;
        }
    }
    return modulos;
}

}  // namespace sat::relatorio
