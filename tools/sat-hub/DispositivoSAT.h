#pragma once
// The device behind the hub: the maker's library loaded through the project's
// SAT binding, called with the session each call brings and the activation
// code that only this object holds. Not thread-safe: the caller holds the
// device's turn (FilaDispositivo) around every call.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dynlib/DynamicLibrary.h"
#include "tools/sat-rede/ProtocoloHub.h"

namespace sat {
class TFiscalSAT;
}

namespace sathub {

// The form field of a call by name; empty when absent.
using CampoDaChamada = std::function<std::string(std::string_view nome)>;

class DispositivoSAT {
  public:
    // Loads the library; throws sat::EFiscalSATErro naming the file or the
    // function that is missing.
    DispositivoSAT(const std::string& biblioteca, bool cdecl, std::string codigoAtivacao);
    ~DispositivoSAT();
    DispositivoSAT(const DispositivoSAT&) = delete;
    DispositivoSAT& operator=(const DispositivoSAT&) = delete;

    // The device's answer line. Throws std::invalid_argument naming a number
    // field that is not a number.
    std::string Chama(const FuncaoHub& funcao, int sessao, const CampoDaChamada& campo);

    // Told the new code once the device accepted TrocarCodigoDeAtivacao.
    std::function<void(const std::string& novoCodigo)> aoTrocarCodigo;

  private:
    std::string UltimaSessaoFiscal(int sessao);
    std::string TrocaCodigo(int sessao, const CampoDaChamada& campo);

    std::unique_ptr<sat::TFiscalSAT> sat_;
    // ConsultarUltimaSessaoFiscal is not one of the binding's fifteen: newer
    // devices' libraries add it, so it is looked up on its own and may be absent.
    platform::DynamicLibrary biblioteca_;
    using UltimaSessao = char* (*)(int, char*);
    UltimaSessao ultimaSessaoFiscal_ = nullptr;
    std::string codigo_;
};

}  // namespace sathub
