/*
 * Resets a cancellation to its empty state by replacing each group with a default-constructed one.
 */
#include "sat/cfe/CFeCanc.h"

namespace cfe {

void TCFeCanc::Clear() {
    infCFe = TCancInfCFe{};
    ide = TCancIde{};
    Emit = TCancEmit{};
    Dest = TCancDest{};
    Total = TCancTotal{};
    InfAdic = TCancInfAdic{};
    Signature = TSignature{};
    XMLOriginal.clear();
    NomeArquivo.clear();
}

}  // namespace cfe
