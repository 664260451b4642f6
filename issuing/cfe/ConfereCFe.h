#pragma once
// The last step before a sale's CF-e goes to the SAT device: the layout's
// check of the document (cfe::ValidaCFe). The processing cycle calls it after
// GerarSAT and before EnviarDadosVenda.

#include "issuing/cfe/VendaNaoEnviada.h"

namespace cfe {
class TCFe;
}

namespace issuing {

// Returns when the document may be sent; otherwise throws EVendaNaoEnviada
// with every problem found, so that the shop corrects them all at once.
void ConfereAntesDoEnvio(const cfe::TCFe& cfe);

}  // namespace issuing
