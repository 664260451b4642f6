#pragma once
// The CF-e of a stored sale, filled into the SAT component's document.

#include <string>

namespace records {
class TDmProdutos;
class TDmZarvell;
}  // namespace records

namespace issuing {

class TDmFiscal;
struct TConfigEmpresa;

// Reloads the sale `idPedido` (header, items, payment rows) into zarvell's
// record sets and fills fiscal.FiscalSAT1.CFe() from it, group by group, for
// the processing cycle to send: identity and issuer from the SAT component's
// configuration (InicializaCFe), recipient, items with their tax groups,
// payments and remarks. Each item's product is loaded into `produtos`.
//
// Why a stored sale could not be made into a CF-e.
struct FalhaMontagem {
    int codigo = 0;  // a return code of the monitor's own; 0: the caller's general one
    std::string mensagem;
};

// Each item's tax groups follow its stored codes (ImpostosItem.h); the
// coupon's total is the header's stored total (a discount or surcharge held
// on the header alone goes to the subtotal's).
//
// False without a header row (document untouched). Stored data the CF-e
// cannot carry (an ICMS code without a CF-e group and without the shop's
// translation, an empty or unknown PIS/COFINS code, ...) throws
// EVendaNaoEnviada with every such problem, once the document is filled.
// Any other error while filling (a terminal number that is not a number, a
// database error) gives false, the document partly filled: with `falha`, it
// is written there for the caller to report, and an error of the database
// server itself reaches the caller (it says nothing of the sale); without, it
// is shown in a plain message box.
bool GerarSAT(records::TDmZarvell& zarvell, records::TDmProdutos& produtos, const TConfigEmpresa& config,
              TDmFiscal& fiscal, int idPedido, FalhaMontagem* falha = nullptr);

}  // namespace issuing
