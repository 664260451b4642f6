#pragma once

#include <string>
#include <string_view>

#include "sat/cfe/CFeIdentificacao.h"

// Groups that a sale and a cancellation read alike.

namespace cfe {

class XmlScanner;

// The key of an Id attribute: upper-cased, every "CFE" taken out ("CFe3516..." -> "3516...").
std::string ChaveDoId(std::string_view id);

// The issuer's address from the <enderEmit> inside the <emit> the scanner holds (level 2); a
// missing group leaves `ender` as it was, a missing field reads as empty or 0.
void LerEnderEmit(XmlScanner& leitor, TEnderEmit& ender);

}  // namespace cfe
