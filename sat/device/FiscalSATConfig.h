#pragma once

#include <cstdint>
#include <string>

#include "sat/cfe/CFeEnums.h"

namespace sat {

class TFiscalSAT;

// Issuer and application identity that InicializaCFe copies into every new
// CF-e, and the code page of the device's answers. Owned by TFiscalSAT.
class TFiscalSATConfig {
  public:
    // Raises "Dono de TFiscalSATConfig deve ser TFiscalSAT" without an owner.
    explicit TFiscalSATConfig(TFiscalSAT* owner);

    std::string emit_CNPJ;
    std::string emit_IE;
    std::string emit_IM;
    cfe::TRegTrib emit_cRegTrib = cfe::RTSimplesNacional;
    cfe::TRegTribISSQN emit_cRegTribISSQN = cfe::RTISSMicroempresaMunicipal;
    cfe::TIndRatISSQN emit_indRatISSQN = cfe::irSim;
    std::string ide_CNPJ;  // CNPJ of the maker of the commercial application
    unsigned ide_numeroCaixa = 0;
    cfe::TTipoAmbiente ide_tpAmb = cfe::taHomologacao;
    double infCFe_versaoDadosEnt = 0.07;

    // 0: the answers' bytes are taken as they are; 65001: UTF-8; 1252, 437,
    // 850, 852, 860: that single-byte page.
    std::uint16_t PaginaDeCodigo = 0;

    bool EhUTF8() const { return PaginaDeCodigo == 65001; }
    // true sets 65001; false drops 65001 to 0 and leaves any other page alone.
    void SetEhUTF8(bool valor);
};

}  // namespace sat
