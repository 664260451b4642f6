#pragma once
// Answers that a SAT shared over the network gives in the device's own shape
// (session|code|message|SEFAZ code|SEFAZ message), with a code in the
// function's own family (06 for EnviarDadosVenda, 11 for ConsultarNumeroSessao,
// ...) and an ending that no device uses, so that a caller tells them apart:
//   ..096  no answer from the hub: it could not be reached, refused the
//          terminal, or the call timed out. A sale may have been issued all the
//          same: its outcome is unknown until the session is looked up.
//   ..097  the hub refused the session number because another terminal used it
//          lately; the device was not called. Draw another number and call again.
//   ..098  the device's own "busy" ending: the hub's queue is full; the device
//          was not called.

#include "sat/device/FiscalSATResposta.h"

namespace sat {

inline constexpr int kFinalSemRespostaDoHub = 96;
inline constexpr int kFinalSessaoDeOutroCaixa = 97;
inline constexpr int kFinalOcupado = 98;

// The family of an answer code (6 for 06096), and its last three digits.
inline int FamiliaDoCodigo(int codigo) {
    return codigo / 1000;
}
inline int FinalDoCodigo(int codigo) {
    return codigo % 1000;
}

inline bool SemRespostaDoHub(const TFiscalSATResposta& r) {
    return r.codigoDeRetorno > 0 && FinalDoCodigo(r.codigoDeRetorno) == kFinalSemRespostaDoHub;
}

inline bool SessaoDeOutroCaixa(const TFiscalSATResposta& r) {
    return r.codigoDeRetorno > 0 && FinalDoCodigo(r.codigoDeRetorno) == kFinalSessaoDeOutroCaixa;
}

}  // namespace sat
