/*
 * Clear resets every group; ClearSessao keeps infCFe, Emit and ide's fixed fields, emptying only
 * the sale data and the kept XML.
 */
#include "sat/cfe/CFe.h"

namespace cfe {

void TCFe::Clear() {
    infCFe = TInfCFe{};
    ide = TIde{};
    Emit = TEmit{};
    ClearSessao();
}

void TCFe::ClearSessao() {
    XMLOriginal.clear();
    NomeArquivo.clear();

    ide.cNF = 0;
    ide.nCFe = 0;
    ide.SetDataHoraEmissao(0);
    ide.cDV = 0;
    ide.assinaturaQRCODE.clear();

    Dest = TDest{};
    Entrega = TEntrega{};
    Det.Clear();
    Total = TTotal{};
    Pagto.Clear();
    InfAdic = TInfAdic{};
    signature = TSignature{};
}

}  // namespace cfe
