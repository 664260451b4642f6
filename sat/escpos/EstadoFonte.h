#pragma once
// Font and alignment in force while one print's tags are translated.

namespace sat {

enum class TAlinhamentoPos { Esquerda, Centro, Direita };

struct EstadoFonte {
    bool Expandido = false;
    bool Negrito = false;
    bool Sublinhado = false;
    bool Condensado = false;
    bool Italico = false;
    bool Invertido = false;
    bool FonteB = false;
    TAlinhamentoPos Alinhamento = TAlinhamentoPos::Esquerda;
};

}  // namespace sat
