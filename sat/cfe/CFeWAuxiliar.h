#pragma once

#include <string>
#include <string_view>

#include "sat/cfe/CFeIdentificacao.h"
#include "sat/cfe/CFeSignature.h"

// Rules shared by the CF-e and CF-e cancellation writers.

namespace cfe {

class TGeradorXml;

// The street number rule: a trimmed number of one or two digits is zero-filled
// to three when `ajustar`; anything else is the trimmed text.
std::string AjustaNro(std::string_view nro, bool ajustar);

// The issuer's address group <enderEmit>, the street number by AjustaNro.
void GerarEnderEmit(TGeradorXml& g, const TEnderEmit& ender, bool ajustarTagNro);

// The version attribute texts: "0.07"-like and six zero-filled digits.
std::string FormataVersao(double versao);

// versao >= minimo, compared on hundredths so that 0.08 read from a text and
// the literal 0.08 agree.
bool VersaoAoMenos(double versao, int centesimos);

// The XML-Signature group, written when `assinatura` is complete; `idDigitos`
// names the signed element in the reference.
void GerarSignature(TGeradorXml& g, const TSignature& assinatura, std::string_view idDigitos);

// The Id attribute of the full form: the key as stored, or, for a document
// whose signature was read from the device, "CFe" + the key, the element the
// signature's reference names.
std::string IdDoDocumento(const std::string& id, const TSignature& assinatura);

}  // namespace cfe
