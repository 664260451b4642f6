#pragma once
// The sale's stored tax codes as the CF-e model's options. Each table names
// its options, so the model's own order of them does not matter.

#include <optional>
#include <string_view>

#include "sat/cfe/CFeEnums.h"

namespace issuing {

// The situation code k of an item's ICMS (the two digits after the origin
// digit) as the CST of the normal regime; empty for a k that is no CST.
std::optional<cfe::TCSTIcms> CSTIcms(int k);

// True for the CSTs the CF-e has a group for: 00, 20, 90 (ICMS00) and 40, 41,
// 60 (ICMS40).
bool TemGrupoNoCFe(cfe::TCSTIcms cst);

// Under Simples Nacional, the CSOSN of the CF-e that taxes an item of
// situation k alike (docs/tributacao.md says why each); only codes of the
// layout (102, 300, 400, 500, 900). Empty for a k that is no CST.
std::optional<cfe::TCSOSNIcms> CSOSNIcms(int k);

// The item's own CSOSN when the CF-e can carry it: 102, 300, 400, 500 and 900
// as they are, 101 as 102 (a consumer coupon gives no credit). Empty for any
// other text (empty, 103, 201, 202, 203, ...).
std::optional<cfe::TCSOSNIcms> CSOSNDoLeiaute(std::string_view csosn);

// PIS and COFINS situation by number (1 gives pis01, 49 gives pis49); empty
// for a number without a code.
std::optional<cfe::TCstPis> CstPis(int numero);
std::optional<cfe::TCstCofins> CstCofins(int numero);

}  // namespace issuing
