#pragma once

#include <string>
#include <vector>

#include "sat/cfe/CFe.h"

// TCFeW writes a TCFe as CF-e-SAT XML, in the application-tags form (what the
// application sends to the device) or the full form (every field). It refers
// to a document it does not own, for one generation; it sets each item's
// indRegra from EhCombustivel on the way.

namespace cfe {

class TGeradorXml;

class TCFeW {
  public:
    explicit TCFeW(TCFe& cfe) : cfe_(cfe) {}

    bool RetirarAcentos = true;
    bool IdentarXML = false;
    int TamanhoIdentacao = 3;
    bool AjustarTagNro = true;

    // The XML text; XMLOriginal is left alone (TCFe::GerarXML keeps it).
    std::string GerarXml(bool ApenasTagsAplicacao);

    // The document's file name: the digits of infCFe.ID + "-cfe.xml".
    std::string ObterNomeArquivo() const;

    // Warnings of the last generation (values over their maximum length,
    // codes without a group, too many items). Nothing requires reading them.
    const std::vector<std::string>& Alertas() const { return alertas_; }

  private:
    void GerarInfCFe(TGeradorXml& g);
    void GerarIde(TGeradorXml& g);
    void GerarEmit(TGeradorXml& g);
    void GerarDest(TGeradorXml& g);
    void GerarEntrega(TGeradorXml& g);
    void GerarDet(TGeradorXml& g, TDet& det);
    void GerarProd(TGeradorXml& g, TProd& prod);
    void GerarImposto(TGeradorXml& g, const TDet& det);
    void GerarICMS(TGeradorXml& g, const TICMS& icms);
    void GerarPIS(TGeradorXml& g, const TPIS& pis);
    void GerarPISST(TGeradorXml& g, const TPISST& st);
    void GerarCOFINS(TGeradorXml& g, const TCOFINS& cofins);
    void GerarCOFINSST(TGeradorXml& g, const TCOFINSST& st);
    void GerarISSQN(TGeradorXml& g, const TISSQN& issqn);
    void GerarTotal(TGeradorXml& g);
    void GerarPagto(TGeradorXml& g);
    void GerarInfAdic(TGeradorXml& g);

    TCFe& cfe_;
    bool apenasApp_ = false;
    std::vector<std::string> alertas_;
};

}  // namespace cfe
