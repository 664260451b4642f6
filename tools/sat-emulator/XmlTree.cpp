/*
 * Builds, queries, serialises and canonicalises the tree declared in the header. Each node owns
 * its children through unique_ptr and keeps a raw parent pointer, which Canonical follows upward
 * to gather the namespace declarations in force. Write gives the plain serialisation with the
 * serialiser's escapes. WriteCanonical renders Canonical XML and passes down which declarations an
 * output ancestor already wrote, so a binding is repeated only where it changes. Text added
 * through SetAttribute and AddText passes through ToUtf8 first.
 */
#include "tools/sat-emulator/XmlTree.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>

namespace satemu {

namespace {

// Concatenates every text descendant in document order; element names and attributes add nothing.
void AppendText(const XmlNode* node, std::string& out) {
    if (node->isText) {
        out += node->text;
        return;
    }
    for (const auto& c : node->children) AppendText(c.get(), out);
}

// The copy's parent is the new parent and its children point at the copy, so Canonical on a copied
// subtree sees the destination's ancestors.
std::unique_ptr<XmlNode> Copy(const XmlNode& node, XmlNode* parent) {
    auto out = std::make_unique<XmlNode>();
    out->isText = node.isText;
    out->name = node.name;
    out->text = node.text;
    out->attributes = node.attributes;
    out->namespaces = node.namespaces;
    out->parent = parent;
    for (const auto& c : node.children) out->children.push_back(Copy(*c, out.get()));
    return out;
}

// One escaping rule: the characters that must be written as references, each with its text.
struct Escape {
    char c;
    const char* as;
};

template <std::size_t N>
void Escaped(const std::string& s, const Escape (&escapes)[N], std::string& out) {
    // Each character is looked up linearly in the table; characters absent from it, including
    // bytes 0x80 and above, are appended unchanged, so UTF-8 passes through intact.
    for (char c : s) {
        const auto e =
            std::find_if(std::begin(escapes), std::end(escapes), [c](const Escape& x) { return x.c == c; });
        if (e == std::end(escapes))
            out += c;
        else
            out += e->as;
    }
}

// How libxml2 escapes, so that documents keep the bytes they always had.
constexpr Escape kText[] = {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'\r', "&#13;"}};
// Newline and tab are escaped in attributes because a reader would otherwise normalise them to
// spaces in the value.
constexpr Escape kAttribute[] = {{'&', "&amp;"},  {'<', "&lt;"},   {'>', "&gt;"}, {'"', "&quot;"},
                                 {'\n', "&#10;"}, {'\r', "&#13;"}, {'\t', "&#9;"}};
// Canonical XML's escapes (its section 2.3), which differ from the serialiser's in places.
constexpr Escape kCanonicalText[] = {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'\r', "&#xD;"}};
constexpr Escape kCanonicalAttribute[] = {{'&', "&amp;"},  {'<', "&lt;"},   {'"', "&quot;"},
                                          {'\t', "&#x9;"}, {'\n', "&#xA;"}, {'\r', "&#xD;"}};

void Write(const XmlNode* node, std::string& out) {
    if (node->isText) {
        Escaped(node->text, kText, out);
        return;
    }
    out += '<';
    out += node->name;
    for (const auto& [prefix, uri] : node->namespaces) {
        // An empty prefix is the default namespace. Declarations are written in stored order,
        // before the attributes, and nothing is sorted here.
        out += prefix.empty() ? " xmlns=\"" : " xmlns:" + prefix + "=\"";
        Escaped(uri, kAttribute, out);
        out += '"';
    }
    for (const auto& [name, value] : node->attributes) {
        out += ' ' + name + "=\"";
        Escaped(value, kAttribute, out);
        out += '"';
    }
    out += '>';
    for (const auto& c : node->children) Write(c.get(), out);
    // Every element gets an end tag, even when empty, never a self-closing tag.
    out += "</" + node->name + ">";
}

using Scope = std::map<std::string, std::string>;  // prefix -> URI in force

// An attribute's sort key: no-namespace attributes first by name, then by namespace URI and
// local name (the default namespace never applies to attributes).
std::pair<std::string, std::string> AttributeKey(const std::string& name, const Scope& scope) {
    // Example: "xsi:type" with xsi bound to U gives (U, "type"), and "Id" gives ("", "Id"), which
    // sorts before any key with a namespace. An unbound prefix sorts under the prefix text itself.
    const auto colon = name.find(':');
    if (colon == std::string::npos) return {std::string(), name};
    const auto ns = scope.find(name.substr(0, colon));
    return {ns == scope.end() ? name.substr(0, colon) : ns->second, name.substr(colon + 1)};
}

// rendered: the declarations the nearest canonical ancestor output put in force.
void WriteCanonical(const XmlNode* node, const Scope& inScope, const Scope& rendered, std::string& out) {
    if (node->isText) {
        Escaped(node->text, kCanonicalText, out);
        return;
    }
    // scope holds every binding in force, inherited ones included; rendered holds only what output
    // ancestors actually wrote.
    Scope scope = inScope;
    for (const auto& [prefix, uri] : node->namespaces) scope[prefix] = uri;
    Scope nowRendered = rendered;
    out += '<';
    out += node->name;
    for (const auto& [prefix, uri] : scope) {  // a std::map: the default first, then by prefix
        const auto before = rendered.find(prefix);
        // A binding is written when it differs from what was rendered above. At the top, where
        // rendered is empty, every in-scope binding is written except an empty default, which
        // needs no declaration. Example: SignedInfo under a Signature with xmlns=dsig gets
        // xmlns=dsig written itself, while its children write nothing.
        const bool same = before != rendered.end() ? before->second == uri : (prefix.empty() && uri.empty());
        if (same) continue;
        out += prefix.empty() ? " xmlns=\"" : " xmlns:" + prefix + "=\"";
        Escaped(uri, kCanonicalAttribute, out);
        out += '"';
        // Recorded so that descendants skip the same declaration.
        nowRendered[prefix] = uri;
    }
    std::vector<const std::pair<std::string, std::string>*> attributes;
    for (const auto& a : node->attributes) attributes.push_back(&a);
    // Attributes are sorted by (namespace URI, local name) as seen in this element's scope; the
    // node's own order is left untouched.
    std::sort(attributes.begin(), attributes.end(), [&scope](const auto* a, const auto* b) {
        return AttributeKey(a->first, scope) < AttributeKey(b->first, scope);
    });
    for (const auto* a : attributes) {
        out += ' ' + a->first + "=\"";
        Escaped(a->second, kCanonicalAttribute, out);
        out += '"';
    }
    out += '>';
    for (const auto& c : node->children) WriteCanonical(c.get(), scope, nowRendered, out);
    out += "</" + node->name + ">";
}

}  // namespace

// The root's parent is null, which ends Canonical's upward walk.
XmlDocPtr NewDocument(const char* rootName) {
    auto doc = std::make_unique<XmlDocument>();
    doc->root = std::make_unique<XmlNode>();
    doc->root->name = rootName;
    return doc;
}

XmlNode* Root(const XmlDocument* doc) {
    return doc ? doc->root.get() : nullptr;
}

bool IsNamed(const XmlNode* node, const char* name) {
    return node && !node->isText && node->name == name;
}

XmlNode* Child(const XmlNode* parent, const char* name) {
    if (!parent) return nullptr;
    for (const auto& c : parent->children)
        if (IsNamed(c.get(), name)) return c.get();
    return nullptr;
}

std::vector<XmlNode*> Children(const XmlNode* parent, const char* name) {
    std::vector<XmlNode*> out;
    if (!parent) return out;
    for (const auto& c : parent->children)
        if (IsNamed(c.get(), name)) out.push_back(c.get());
    return out;
}

std::vector<XmlNode*> ElementChildren(const XmlNode* parent) {
    std::vector<XmlNode*> out;
    if (!parent) return out;
    for (const auto& c : parent->children)
        if (!c->isText) out.push_back(c.get());
    return out;
}

std::string Text(const XmlNode* node) {
    std::string out;
    if (node) AppendText(node, out);
    return out;
}

std::string ChildText(const XmlNode* parent, const char* name) {
    return Text(Child(parent, name));
}

std::string Attribute(const XmlNode* node, const char* name) {
    if (!node) return {};
    for (const auto& [n, v] : node->attributes)
        if (n == name) return v;
    return {};
}

bool HasAttribute(const XmlNode* node, const std::string& name) {
    return node && std::any_of(node->attributes.begin(), node->attributes.end(),
                               [&name](const auto& a) { return a.first == name; });
}

void SetAttribute(XmlNode* node, const char* name, const std::string& value) {
    for (auto& [n, v] : node->attributes)
        if (n == name) {
            // Replaced in place, so the attribute keeps its position in document order.
            v = ToUtf8(value);
            return;
        }
    node->attributes.emplace_back(name, ToUtf8(value));
}

std::string ToUtf8(const std::string& text) {
    // Valid UTF-8 stays; anything else is taken as Windows-1252/Latin-1 bytes, as INI files are.
    size_t i = 0;
    bool valid = true;
    while (i < text.size() && valid) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Length from the lead byte: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4,
        // and anything else, such as a stray continuation byte, is 0 and invalid.
        const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A sequence cut off at the end of the string also fails.
        valid = len != 0 && i + len <= text.size();
        for (size_t k = 1; valid && k < len; ++k) valid = (static_cast<unsigned char>(text[i + k]) >> 6) == 2;
        i += len;
    }
    // One bad sequence makes the whole string re-encoded, including any parts that were valid
    // UTF-8.
    if (valid) return text;
    std::string out;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            // Byte c becomes code point c in two bytes: 0xE9 gives 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

XmlNode* AddGroup(XmlNode* parent, const char* name) {
    auto node = std::make_unique<XmlNode>();
    node->name = name;
    node->parent = parent;
    parent->children.push_back(std::move(node));
    // The pointer stays valid when the vector grows, because the vector only moves the unique_ptr
    // and not the node it owns.
    return parent->children.back().get();
}

XmlNode* AddText(XmlNode* parent, const char* name, const std::string& text) {
    XmlNode* node = AddGroup(parent, name);
    // Empty text adds no text child, and Write still emits both tags.
    if (!text.empty()) {
        auto t = std::make_unique<XmlNode>();
        t->isText = true;
        t->text = ToUtf8(text);
        t->parent = node;
        node->children.push_back(std::move(t));
    }
    return node;
}

void AddCopy(XmlNode* parent, const XmlNode* node) {
    if (!node) return;
    parent->children.push_back(Copy(*node, parent));
}

std::string Serialize(const XmlDocument* doc) {
    // The declaration is followed by a newline, then the root; a null document yields the
    // declaration alone.
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    if (doc && doc->root) Write(doc->root.get(), out);
    return out;
}

std::string Canonical(const XmlNode* element) {
    Scope inScope;
    // Declarations made above the element are in force in it; nearer ones hide farther ones.
    std::vector<const XmlNode*> above;
    // Ancestors are collected nearest first and applied in reverse, so a nearer declaration
    // overwrites a farther one with the same prefix.
    for (const XmlNode* a = element->parent; a; a = a->parent) above.push_back(a);
    for (auto it = above.rbegin(); it != above.rend(); ++it)
        for (const auto& [prefix, uri] : (*it)->namespaces) inScope[prefix] = uri;
    std::string out;
    // Starting with nothing rendered puts every inherited binding on the element's own start tag,
    // so its canonical form does not depend on where it sits.
    WriteCanonical(element, inScope, Scope{}, out);
    return out;
}

}  // namespace satemu
