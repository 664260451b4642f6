#pragma once

#include <string>

#include "sat/cfe/CFeCanc.h"

// TCFeCancW writes a TCFeCanc as CFeCanc XML (application-tags or full form)
// with the generator rules of the CF-e writer. It refers to a document it
// does not own, for one generation.

namespace cfe {

class TGeradorXml;

class TCFeCancW {
  public:
    explicit TCFeCancW(const TCFeCanc& canc) : canc_(canc) {}

    bool RetirarAcentos = true;
    bool IdentarXML = false;
    int TamanhoIdentacao = 3;
    bool AjustarTagNro = true;

    std::string GerarXml(bool ApenasTagsAplicacao);

    // The digits of infCFe.ID + "-can-cfe.xml".
    std::string ObterNomeArquivo() const;

  private:
    void GerarInfCFe(TGeradorXml& g);
    void GerarIde(TGeradorXml& g);
    void GerarEmit(TGeradorXml& g);
    void GerarDest(TGeradorXml& g);
    void GerarTotal(TGeradorXml& g);
    void GerarInfAdic(TGeradorXml& g);

    const TCFeCanc& canc_;
    bool apenasApp_ = false;
};

}  // namespace cfe
