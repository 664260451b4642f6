#pragma once
// The company's integer settings that choose an option of the SAT or printer
// component, taken by their position in the option list the shop's set-up
// screens show. Several components list their options in another order, so
// each list is a table of names, never a cast. A position outside its list
// raises EOpcaoInvalida, naming the setting and the positions it accepts.

#include <stdexcept>
#include <string>

#include "sat/cfe/CFeEnums.h"
#include "sat/device/FiscalSAT.h"
#include "sat/device/Rede.h"
#include "sat/escpos/FiscalPosPrinterTypes.h"

namespace issuing {

class EOpcaoInvalida : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// 0 satNenhum, 1 satDinamico_cdecl, 2 satDinamico_stdcall.
sat::TFiscalSATModelo ModeloSAT(int posicao);
// 0 taProducao, 1 taHomologacao.
cfe::TTipoAmbiente TipoAmbiente(int posicao);
// EMPRESA.CRT: 0 RTSimplesNacional; 1 and 2 RTRegimeNormal.
cfe::TRegTrib RegimeTributario(int crt);
// EMPRESA.CRT_ISSQN: 0 RTISSMicroempresaMunicipal ... 5 RTISSMEEPP, 6 RTISSNenhum.
cfe::TRegTribISSQN RegimeISSQN(int posicao);
// 0 infETHE, 1 infWIFI.
sat::TTipoInterface TipoInterface(int posicao);
// 0 lanDHCP, 1 lanPPPoE, 2 lanIPFIX.
sat::TTipoLan TipoLan(int posicao);
// 0 segNONE ... 5 segWPA_ENTERPRISE.
sat::TSegSemFio SegSemFio(int posicao);
// 0 ppTexto ... 5 ppEscDiebold.
sat::TFiscalPosPrinterModelo ModeloImpressora(int posicao);
// 0 pcNone, 1 pc437, 2 pc850, 3 pc852, 4 pc860, 5 pcUTF8, 6 pc1252.
sat::TFiscalPosPaginaCodigo PaginaImpressora(int posicao);

}  // namespace issuing
