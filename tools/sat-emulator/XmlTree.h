// Thin helpers over libxml2 trees for the emulator: an owning document pointer, safe parsing of
// outside XML (no network, no entity expansion), child look-up and element building.
#pragma once

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace satemu {

struct XmlDocDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDocDeleter>;

// Null when the text is not well-formed XML; error (when given) then says why and where.
XmlDocPtr ParseXml(std::string_view text, std::string* error = nullptr);

// text as UTF-8: unchanged when it already is, else read as Latin-1 bytes.
std::string ToUtf8(const std::string& text);

// The first child element named name (no namespace checks), or null.
xmlNode* Child(const xmlNode* parent, const char* name);
std::vector<xmlNode*> Children(const xmlNode* parent, const char* name);
std::vector<xmlNode*> ElementChildren(const xmlNode* parent);
bool IsNamed(const xmlNode* node, const char* name);

// Text content of an element (empty for null).
std::string Text(const xmlNode* node);
std::string ChildText(const xmlNode* parent, const char* name);
std::string Attribute(const xmlNode* node, const char* name);

// Appends <name>text</name> (text made UTF-8) to parent and returns it.
xmlNode* AddText(xmlNode* parent, const char* name, const std::string& text);
xmlNode* AddGroup(xmlNode* parent, const char* name);
// Appends a deep copy of node to parent (nothing when node is null).
void AddCopy(xmlNode* parent, const xmlNode* node);

// The document serialised as UTF-8 with its XML declaration, no added blanks.
std::string Serialize(xmlDoc* doc);

}  // namespace satemu
