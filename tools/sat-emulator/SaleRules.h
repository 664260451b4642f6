// The sale's document rules that the layout table cannot express: one buyer document, one tax
// group per kind, the regime, IE and IM the device was activated with, complete rate pairs,
// discount or surcharge, and the item codes that only fit some items. Run after CheckDocument.
#pragma once

#include "tools/sat-emulator/EmulatorSettings.h"
#include "tools/sat-emulator/XmlTree.h"

namespace satemu {

// Throws ValidationError naming the element and the rule.
void CheckSaleRules(const XmlNode* infCFe, const TaxpayerSettings& taxpayer);

}  // namespace satemu
