/*
 * Runs the layout validator over the finished CF-e and turns any problems into one
 * EVendaNaoEnviada that carries them all.
 */
#include "issuing/cfe/ConfereCFe.h"

#include "sat/cfe/CFe.h"
#include "sat/cfe/ValidadorCFe.h"

namespace issuing {

void ConfereAntesDoEnvio(const cfe::TCFe& cfe) {
    std::vector<cfe::TProblemaCFe> problemas = cfe::ValidaCFe(cfe);
    if (!problemas.empty()) throw EVendaNaoEnviada(std::move(problemas));
}

}  // namespace issuing
