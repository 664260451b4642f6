#pragma once
// The fixed command bytes of one printer model (empty = the model has no such command).

#include <string>

namespace sat {

struct EscPosComandos {
    std::string Zera;
    std::string FonteNormal;
    std::string FonteA, FonteB;
    std::string ExpandidoLigado, ExpandidoDesligado;
    std::string NegritoLigado, NegritoDesligado;
    std::string SublinhadoLigado, SublinhadoDesligado;
    std::string CondensadoLigado, CondensadoDesligado;
    std::string ItalicoLigado, ItalicoDesligado;
    std::string InvertidoLigado, InvertidoDesligado;
    std::string AlinhadoEsquerda, AlinhadoCentro, AlinhadoDireita;
    std::string CorteTotal, CorteParcial;
    std::string Beep;
};

}  // namespace sat
