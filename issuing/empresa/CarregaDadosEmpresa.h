#pragma once
// Loading the current company's configuration into the program's settings.

namespace records {
class TDmProdutos;
class TDmZarvell;
}  // namespace records

namespace issuing {

class TDmFiscal;
struct TConfigEmpresa;

// Copies the current rows of zarvell.CdsConfig and zarvell.CdsEmpresa into
// `config` and into the rule settings of `zarvell` and `produtos`, reloads the
// technical data (Dados_DadosTecnicos) and hands the activation code and the
// software-house signature to `fiscal`. Without a configuration row every
// setting reads as empty text or 0 and the commission flags as true. Database
// errors propagate.
void CarregaDadosEmpresa(records::TDmZarvell& zarvell, records::TDmProdutos& produtos, TConfigEmpresa& config,
                         TDmFiscal& fiscal);

}  // namespace issuing
