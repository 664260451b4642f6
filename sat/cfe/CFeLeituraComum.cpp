/*
 * Helpers that a sale and a cancellation read alike: turning an Id attribute into its key, and
 * reading the issuer address from a scanner already placed on <emit>.
 */
#include "sat/cfe/CFeLeituraComum.h"

#include "platform/core/Text.h"
#include "sat/cfe/XmlScanner.h"

namespace cfe {

std::string ChaveDoId(std::string_view id) {
    std::string chave = platform::AsciiUpper(id);
    // The next search starts at p, not past it, because the erase shifts the rest of the text left
    // onto p.
    for (std::size_t p = chave.find("CFE"); p != std::string::npos; p = chave.find("CFE", p))
        chave.erase(p, 3);
    return chave;
}

void LerEnderEmit(XmlScanner& leitor, TEnderEmit& ender) {
    if (!leitor.Extrai(2, "enderEmit")) return;
    ender.xLgr = leitor.LerTexto("xLgr");
    ender.nro = leitor.LerTexto("nro");
    ender.xCpl = leitor.LerTexto("xCpl");
    ender.xBairro = leitor.LerTexto("xBairro");
    ender.xMun = leitor.LerTexto("xMun");
    ender.CEP = leitor.LerInteiro("CEP");
}

}  // namespace cfe
