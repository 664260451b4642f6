#pragma once

#include "sat/cfe/CFeSignature.h"

namespace cfe {

class XmlScanner;

// Reads the XML signature of the whole text into `assinatura`, elements found
// whatever their prefix (<ds:Signature>): the reference URI and the three
// values (empty when absent), and the algorithm identifiers where the text
// names them (the others keep their value).
void LerAssinatura(XmlScanner& leitor, TSignature& assinatura);

}  // namespace cfe
