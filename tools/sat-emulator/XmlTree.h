// The emulator's XML tree: elements with their attributes, namespace declarations and text, read
// by a strict reader of its own (no DTD, no entities beyond the five predefined and character
// references, no network) and written back as UTF-8. The same code runs on every system, so the
// documents a Windows build signs are byte for byte those of the Linux build.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace satemu {

struct XmlNode {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    bool isText = false;
    std::string name;  // element: the name as written, with its prefix if any
    std::string text;  // text node: its characters, references resolved
    Pairs attributes;  // in document order, values decoded; no xmlns among them
    Pairs namespaces;  // xmlns / xmlns:p declarations: (prefix or "", URI)
    std::vector<std::unique_ptr<XmlNode>> children;
    XmlNode* parent = nullptr;
};

struct XmlDocument {
    std::unique_ptr<XmlNode> root;
};
using XmlDocPtr = std::unique_ptr<XmlDocument>;

// Null when the text is not well-formed XML; error (when given) then says why and where.
XmlDocPtr ParseXml(std::string_view text, std::string* error = nullptr);
// A new document whose root element is named rootName.
XmlDocPtr NewDocument(const char* rootName);
XmlNode* Root(const XmlDocument* doc);

// text as UTF-8: unchanged when it already is, else read as Latin-1 bytes.
std::string ToUtf8(const std::string& text);

// The first child element named name (no namespace checks), or null.
XmlNode* Child(const XmlNode* parent, const char* name);
std::vector<XmlNode*> Children(const XmlNode* parent, const char* name);
std::vector<XmlNode*> ElementChildren(const XmlNode* parent);
bool IsNamed(const XmlNode* node, const char* name);

// Text content of an element and everything in it (empty for null).
std::string Text(const XmlNode* node);
std::string ChildText(const XmlNode* parent, const char* name);
std::string Attribute(const XmlNode* node, const char* name);
bool HasAttribute(const XmlNode* node, const std::string& name);
// Sets (or replaces) an attribute; value made UTF-8.
void SetAttribute(XmlNode* node, const char* name, const std::string& value);

// Appends <name>text</name> (text made UTF-8) to parent and returns it.
XmlNode* AddText(XmlNode* parent, const char* name, const std::string& text);
XmlNode* AddGroup(XmlNode* parent, const char* name);
// Appends a deep copy of node to parent (nothing when node is null).
void AddCopy(XmlNode* parent, const XmlNode* node);

// The document serialised as UTF-8 with its XML declaration, no added blanks, every element with
// a start and an end tag (text scanners look for the end tag of a group).
std::string Serialize(const XmlDocument* doc);
// Canonical XML 1.0 (inclusive, without comments) of one element and what it holds, with the
// namespace declarations in force around it.
std::string Canonical(const XmlNode* element);

}  // namespace satemu
