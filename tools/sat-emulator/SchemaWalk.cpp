/*
 * Walks a parsed document against a layout Schema, depth first, and throws ValidationError at the
 * first rule broken. Each message names the path of the element, built from the root name with a
 * slash per level and a 1-based index on elements that may repeat. For each group, Walker checks
 * the attributes first. It then checks that every child is known and exists in the declared
 * version, then the counts and order of the children. Only after that does it descend into child
 * groups or check leaf values through CheckValue. Nothing is collected: the first refusal ends the
 * walk.
 */
#include "tools/sat-emulator/SchemaWalk.h"

#include "tools/sat-emulator/FiscalId.h"
#include "tools/sat-emulator/ValidationError.h"

#include <algorithm>
#include <map>

namespace satemu {

namespace {

// Every refusal goes through here, so all rule texts reach callers as ValidationError.
[[noreturn]] void Refuse(const std::string& rule) {
    throw ValidationError(rule);
}

std::string Name(const XmlNode* node) {
    return node->name;
}

// The separator goes only between items: {"a", "b"} gives "a, b", and an empty list gives an empty
// string.
std::string Join(const std::vector<std::string>& list, const char* separator = ", ") {
    std::string out;
    for (const std::string& s : list) out += (out.empty() ? "" : separator) + s;
    return out;
}

// Lists allowed lengths or decimal places for messages: {8, 14} gives "8 ou 14".
std::string Joined(const std::vector<int>& list) {
    std::string out;
    for (int v : list) out += (out.empty() ? "" : " ou ") + std::to_string(v);
    return out;
}

// Counts code points rather than bytes by skipping UTF-8 continuation bytes (10xxxxxx): "ação" is
// 6 bytes but 4 characters.
size_t Characters(const std::string& utf8) {
    return static_cast<size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Returns the first entry with that name, or nullptr, which callers treat as an unknown name.
const Element* Find(const std::vector<Element>& list, const std::string& name) {
    for (const Element& e : list)
        if (e.name == name) return &e;
    return nullptr;
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// A value longer than 40 bytes is cut to its first 40 and marked "...", so messages stay short.
std::string Quoted(const std::string& value) {
    return "\"" + (value.size() > 40 ? value.substr(0, 40) + "..." : value) + "\"";
}

// Checks one leaf value, either field text or an attribute value, against its layout entry. An
// empty value passes untouched when minLength is 0, skipping the type, the code list and the check
// hook; otherwise an empty value is refused before any type rule.
void CheckValue(const std::string& path, const Element& e, const std::string& v) {
    if (v.empty() && e.minLength == 0) return;
    if (v.empty()) Refuse(path + " vazio: o campo deve ter um valor");
    switch (e.kind) {
        case Kind::Text: {
            // Text limits are in characters, and a maxLength of 0 means no upper limit.
            const size_t n = Characters(v);
            if (n < static_cast<size_t>(e.minLength) ||
                (e.maxLength > 0 && n > static_cast<size_t>(e.maxLength)))
                Refuse(path + " com " + std::to_string(n) + " caracteres: o leiaute aceita de " +
                       std::to_string(e.minLength) + " a " + std::to_string(e.maxLength));
            break;
        }
        case Kind::Digits: {
            if (!IsDigits(v)) Refuse(path + " " + Quoted(v) + " deve ter somente digitos");
            const int n = static_cast<int>(v.size());
            // An explicit lengths list takes the place of minLength/maxLength: with lengths {11,
            // 14}, a 12-digit value is refused whatever the range says.
            if (!e.lengths.empty() && std::find(e.lengths.begin(), e.lengths.end(), n) == e.lengths.end())
                Refuse(path + " " + Quoted(v) + " deve ter " + Joined(e.lengths) + " digitos");
            if (e.lengths.empty() && (n < e.minLength || (e.maxLength > 0 && n > e.maxLength)))
                Refuse(path + " " + Quoted(v) + " deve ter de " + std::to_string(e.minLength) + " a " +
                       std::to_string(e.maxLength) + " digitos");
            break;
        }
        case Kind::Decimal: {
            // Requires a dot and an accepted count of places. With decimals {2}, "12.50" passes
            // (whole "12", part "50", 2 places), while "12.5", "12" and "12,50" are refused. More
            // than 15 digits before the dot are also refused.
            const size_t dot = v.find('.');
            const std::string whole = v.substr(0, dot);
            const std::string part = dot == std::string::npos ? std::string() : v.substr(dot + 1);
            const int places = static_cast<int>(part.size());
            if (dot == std::string::npos || !IsDigits(whole) || whole.size() > 15 || !IsDigits(part) ||
                std::find(e.decimals.begin(), e.decimals.end(), places) == e.decimals.end())
                Refuse(path + " " + Quoted(v) + " deve ser um numero com " + Joined(e.decimals) +
                       " casas decimais separadas por ponto (ex.: 1." + std::string(e.decimals.front(), '0') +
                       ")");
            break;
        }
        case Kind::Group:
            break;
    }
    // The code list applies after the type rule, on the exact text; the list is printed in the
    // message only when it has at most 12 codes.
    if (!e.codes.empty() && !Contains(e.codes, v))
        Refuse(path + " " + Quoted(v) + " fora da lista de codigos do leiaute" +
               (e.codes.size() <= 12 ? " (" + Join(e.codes) + ")" : std::string()));
    // The check hook returns null when the value is fine, or else the reason text to append.
    if (e.check)
        if (const char* broken = e.check(v)) Refuse(path + " " + Quoted(v) + ": " + broken);
}

// Carries the declared layout version through the recursion; one Walker serves one document.
class Walker {
  public:
    explicit Walker(std::string version) : version_(std::move(version)) {}

    // The steps run in a fixed order. Unknown or device-only names are reported before count or
    // order problems, and those before any problem inside a child.
    void Group(const XmlNode* node, const Schema& s, const std::string& path) {
        Attributes(node, s, path);
        // With hidesName set, child paths leave out this group's path and start from the
        // children's own names.
        const std::string prefix = s.hidesName ? std::string() : path + "/";
        const auto children = ElementChildren(node);
        std::vector<std::string> names;
        for (const XmlNode* c : children) {
            names.push_back(Name(c));
            // Must run for every child before the second loop, which dereferences Find's result
            // without a null check.
            Known(s, names.back(), prefix + names.back());
        }
        Occurrences(s, names, prefix, path);
        Order(s, names, prefix);
        std::map<std::string, int> seen;
        for (const XmlNode* c : children) {
            const Element& e = *Find(s.children, Name(c));
            // k counts same-named siblings from 1, so the third det becomes det[3]; elements with
            // maxOccurs 1 get no index.
            const int k = ++seen[e.name];
            const std::string at = prefix + e.name + (e.maxOccurs > 1 ? "[" + std::to_string(k) + "]" : "");
            if (e.kind == Kind::Group) {
                Group(c, *e.group, at);
            } else {
                // A field must be a leaf that holds text only.
                if (!ElementChildren(c).empty()) Refuse(at + " e um campo e nao pode conter elementos");
                if (!c->attributes.empty()) Refuse(at + " nao tem atributos no leiaute");
                CheckValue(at, e, Text(c));
            }
        }
    }

  private:
    // Device-only names get their own message before the generic unknown one. After the present
    // attributes are checked, every required one (minOccurs > 0) must be present.
    void Attributes(const XmlNode* node, const Schema& s, const std::string& path) {
        for (const auto& [name, value] : node->attributes) {
            const std::string at = path + "/@" + name;
            const Element* e = Find(s.attributes, name);
            if (!e && Contains(s.deviceOnly, name))
                Refuse(at + " e preenchido pelo SAT: o aplicativo comercial nao deve envia-lo");
            if (!e) Refuse("atributo desconhecido " + at + " (nao existe no leiaute)");
            CheckValue(at, *e, value);
        }
        for (const Element& e : s.attributes)
            if (e.minOccurs > 0 && !HasAttribute(node, e.name))
                Refuse("atributo obrigatorio " + path + "/@" + e.name + " ausente");
    }

    void Known(const Schema& s, const std::string& name, const std::string& at) const {
        const Element* e = Find(s.children, name);
        if (!e && Contains(s.deviceOnly, name))
            Refuse(at + " e preenchido pelo SAT: o aplicativo comercial nao deve envia-lo");
        if (!e) Refuse("elemento desconhecido " + at + " (nao existe no leiaute do CF-e)");
        // Versions compare as strings, which puts "0.07" before "0.08" as long as both are written
        // with the same width.
        if (!e->since.empty() && version_ < e->since)
            Refuse(at + " nao existe no leiaute " + version_ + " (somente a partir do " + e->since + ")");
    }

    // The first element out of place for this order, or empty.
    static std::string Misplaced(const std::vector<std::string>& names, const std::vector<std::string>& order,
                                 const std::string& prefix) {
        // last holds the layout position of the previous name, and a name at a lower position is
        // out of place. With order a, b, c and names a, c, b, b (position 1) follows c (position
        // 2) and is reported. A repeated name keeps the same position and passes.
        size_t last = 0;
        for (size_t k = 0; k < names.size(); ++k) {
            const size_t at =
                static_cast<size_t>(std::find(order.begin(), order.end(), names[k]) - order.begin());
            if (at < last)
                return prefix + names[k] + " fora de ordem: no leiaute vem antes de " + prefix + order[last] +
                       " (ordem: " + Join(order) + ")";
            last = at;
        }
        return {};
    }

    static void Order(const Schema& s, const std::vector<std::string>& names, const std::string& prefix) {
        std::vector<std::string> order;
        for (const Element& e : s.children) order.push_back(e.name);
        const std::string problem = Misplaced(names, order, prefix);
        if (problem.empty()) return;
        // The alternative orders in tolerated are accepted when any one of them fits entirely. The
        // message still cites the layout's main order.
        for (const auto& other : s.tolerated)
            if (Misplaced(names, other, prefix).empty()) return;
        Refuse(problem);
    }

    static void Occurrences(const Schema& s, const std::vector<std::string>& names, const std::string& prefix,
                            const std::string& path) {
        // Counts each schema child among the names; names outside the schema were already refused
        // by Known.
        for (const Element& e : s.children) {
            const int n = static_cast<int>(std::count(names.begin(), names.end(), e.name));
            if (n < e.minOccurs)
                Refuse((e.kind == Kind::Group ? "grupo obrigatorio " : "campo obrigatorio ") + prefix +
                       e.name + " ausente");
            if (n > e.maxOccurs)
                Refuse(prefix + e.name + " aparece " + std::to_string(n) +
                       " vezes: o leiaute aceita no maximo " + std::to_string(e.maxOccurs));
        }
        // In a choice group the total number of child elements must be exactly one, on top of each
        // child's own counts.
        if (s.choice && names.size() != 1) {
            std::vector<std::string> options;
            for (const Element& e : s.children) options.push_back(e.name);
            Refuse(path + " deve ter exatamente um dos grupos " + Join(options, ", ") + " (recebido " +
                   std::to_string(names.size()) + ")");
        }
    }

    std::string version_;
};

}  // namespace

// The root's path is its name, so every message path starts with rootName.
void CheckDocument(const XmlNode* root, const std::string& rootName, const Schema& schema,
                   const std::string& version) {
    if (!IsNamed(root, rootName.c_str())) Refuse("o elemento raiz deve ser " + rootName);
    Walker(version).Group(root, schema, rootName);
}

}  // namespace satemu
