#pragma once
// Loading the current company's configuration into the program's settings.

namespace records {
class TDmZarvell;
}

namespace issuing {

class TDmFiscal;
struct TConfigEmpresa;

// Copies the current rows of zarvell.CdsConfig and zarvell.CdsEmpresa into
// `config` and into the four sale-rule settings of `zarvell`, reloads the
// technical data (Dados_DadosTecnicos) and hands the activation code and the
// software-house signature to `fiscal`. Without a configuration row every
// setting reads as empty text or 0 and the commission flags as true. Database
// errors propagate.
void CarregaDadosEmpresa(records::TDmZarvell& zarvell, TConfigEmpresa& config, TDmFiscal& fiscal);

}  // namespace issuing
