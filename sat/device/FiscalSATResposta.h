#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sat {

// The device's last answer split into its fields. Owned by TFiscalSAT, which
// refills it after every command; readers copy what they need to keep.
class TFiscalSATResposta {
  public:
    int numeroSessao = 0;
    int codigoDeRetorno = 0;
    int codigoDeErro = 0;
    std::string mensagemRetorno;
    int codigoSEFAZ = 0;
    std::string mensagemSEFAZ;
    std::vector<std::string> RetornoLst;  // every "|"-separated field, from 0
    std::string RetornoStr;               // the whole answer

    void Clear();

    // Replaces the contents with `retorno` split at every "|" and read by
    // position; a field that is not a number reads as 0.
    void CarregarRetorno(std::string_view retorno);

    // Field `indice` of the answer, or empty when the answer is shorter.
    std::string Campo(std::size_t indice) const;
};

// Integer value of a field after trimming blanks, 0 when it is not a number.
int CampoInteiro(std::string_view campo);

}  // namespace sat
