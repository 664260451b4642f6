#pragma once
// The sale's stored tax codes as the CF-e model's options. Each table names
// its options, so the model's own order of them does not matter.

#include <optional>

#include "sat/cfe/CFeEnums.h"

namespace issuing {

// The situation code k of an item's ICMS (the two digits after the origin
// digit): the CST under the normal regime, the CSOSN under Simples Nacional;
// empty for a k the table lacks.
std::optional<cfe::TCSTIcms> CSTIcms(int k);
std::optional<cfe::TCSOSNIcms> CSOSNIcms(int k);

// PIS and COFINS situation by number (1 gives pis01, 49 gives pis49); empty
// for a number without a code.
std::optional<cfe::TCstPis> CstPis(int numero);
std::optional<cfe::TCstCofins> CstCofins(int numero);

}  // namespace issuing
