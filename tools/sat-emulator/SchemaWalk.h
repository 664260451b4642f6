// Checks a parsed application document against its layout table (DocumentSchema): element
// order, occurrences, unknown elements and the ones only the device writes, types, lengths,
// decimals and code lists. Throws ValidationError naming the element and the rule.
#pragma once

#include "tools/sat-emulator/DocumentSchema.h"
#include "tools/sat-emulator/XmlTree.h"

#include <string>

namespace satemu {

// root is the document element; version the layout the document declares ("0.07").
void CheckDocument(const XmlNode* root, const std::string& rootName, const Schema& schema,
                   const std::string& version);

}  // namespace satemu
