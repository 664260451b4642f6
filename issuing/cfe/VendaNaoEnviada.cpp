/*
 * Builds the exception's one-line message from its problem list and keeps the list itself for the
 * return file.
 */
#include "issuing/cfe/VendaNaoEnviada.h"

#include <utility>

namespace issuing {

namespace {

std::string Mensagem(const std::vector<cfe::TProblemaCFe>& problemas) {
    std::string texto = "Venda não enviada ao SAT: ";
    for (std::size_t i = 0; i < problemas.size(); ++i) {
        if (i > 0) texto += "; ";
        texto += problemas[i].Texto();
    }
    return texto;
}

}  // namespace

EVendaNaoEnviada::EVendaNaoEnviada(std::vector<cfe::TProblemaCFe> problemas)
    : std::runtime_error(Mensagem(problemas)), problemas_(std::move(problemas)) {}

}  // namespace issuing
