#include "tools/sat-emulator/XmlTree.h"

#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <cstring>
#include <stdexcept>

namespace satemu {

namespace {

const xmlChar* X(const char* s) {
    return reinterpret_cast<const xmlChar*>(s);
}

}  // namespace

XmlDocPtr ParseXml(std::string_view text, std::string* error) {
    if (text.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
    xmlResetLastError();
    XmlDocPtr doc(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), "dados.xml", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS));
    if (!doc && error) {
        const xmlError* e = xmlGetLastError();
        std::string message = e && e->message ? e->message : "documento vazio";
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
        *error = message + (e ? " (linha " + std::to_string(e->line) + ")" : "");
    }
    return doc;
}

bool IsNamed(const xmlNode* node, const char* name) {
    return node && node->type == XML_ELEMENT_NODE &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

xmlNode* Child(const xmlNode* parent, const char* name) {
    if (!parent) return nullptr;
    for (xmlNode* c = parent->children; c; c = c->next)
        if (IsNamed(c, name)) return c;
    return nullptr;
}

std::vector<xmlNode*> Children(const xmlNode* parent, const char* name) {
    std::vector<xmlNode*> out;
    if (!parent) return out;
    for (xmlNode* c = parent->children; c; c = c->next)
        if (IsNamed(c, name)) out.push_back(c);
    return out;
}

std::vector<xmlNode*> ElementChildren(const xmlNode* parent) {
    std::vector<xmlNode*> out;
    if (!parent) return out;
    for (xmlNode* c = parent->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) out.push_back(c);
    return out;
}

std::string Text(const xmlNode* node) {
    if (!node) return {};
    xmlChar* content = xmlNodeGetContent(node);
    if (!content) return {};
    std::string out(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return out;
}

std::string ChildText(const xmlNode* parent, const char* name) {
    return Text(Child(parent, name));
}

std::string Attribute(const xmlNode* node, const char* name) {
    if (!node) return {};
    xmlChar* value = xmlGetProp(node, X(name));
    if (!value) return {};
    std::string out(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return out;
}

std::string ToUtf8(const std::string& text) {
    // Valid UTF-8 stays; anything else is taken as Windows-1252/Latin-1 bytes, as INI files are.
    size_t i = 0;
    bool valid = true;
    while (i < text.size() && valid) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        valid = len != 0 && i + len <= text.size();
        for (size_t k = 1; valid && k < len; ++k) valid = (static_cast<unsigned char>(text[i + k]) >> 6) == 2;
        i += len;
    }
    if (valid) return text;
    std::string out;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

xmlNode* AddText(xmlNode* parent, const char* name, const std::string& text) {
    xmlNode* node = xmlNewChild(parent, nullptr, X(name), nullptr);
    if (!text.empty()) xmlAddChild(node, xmlNewText(X(ToUtf8(text).c_str())));
    return node;
}

xmlNode* AddGroup(xmlNode* parent, const char* name) {
    return xmlNewChild(parent, nullptr, X(name), nullptr);
}

void AddCopy(xmlNode* parent, const xmlNode* node) {
    if (!node) return;
    xmlAddChild(parent, xmlDocCopyNode(const_cast<xmlNode*>(node), parent->doc, 1));
}

std::string Serialize(xmlDoc* doc) {
    // Empty elements as start and end tag: text scanners look for the end tag of a group.
    std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), xmlBufferFree);
    xmlSaveCtxt* save = xmlSaveToBuffer(buffer.get(), "UTF-8", XML_SAVE_NO_EMPTY);
    if (!save) throw std::runtime_error("falha ao gerar o XML");
    xmlSaveDoc(save, doc);
    xmlSaveClose(save);
    std::string out(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                    static_cast<size_t>(xmlBufferLength(buffer.get())));
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

}  // namespace satemu
