// The strict reader behind ParseXml. What a sale or a configuration may hold: an XML declaration,
// elements, attributes, namespace declarations, text, CDATA sections, character references and
// the five predefined entities; comments and processing instructions are skipped. A document
// type declaration is refused, so no entity can be defined, expanded or fetched.
#include "tools/sat-emulator/XmlTree.h"

#include <cstdint>
#include <stdexcept>

namespace satemu {

namespace {

// The root is read at depth 0, so at most 257 nested levels are read before refusal; this bounds
// the recursion of Element.
constexpr int kMaxDepth = 256;

// Internal to the reader: Fail throws it and ParseXml turns it into the error text, so callers
// never see it.
struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Any byte at or above 0x80 is accepted, so non-ASCII names pass byte by byte; their UTF-8 was
// already checked by FirstBadByte.
bool IsNameStart(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u == ':' || u >= 0x80;
}

bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// An empty string counts as blank.
bool IsBlank(const std::string& s) {
    for (char c : s)
        if (!IsSpace(c)) return false;
    return true;
}

// Encodes one code point: for example, 0xE7 gives 0xC3 0xA7 (0xC0 | 3, then 0x80 | 0x27). Callers
// pass values that IsXmlChar accepted, or single Latin-1 bytes.
void AppendUtf8(std::uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// A character XML allows (its production Char).
bool IsXmlChar(std::uint32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
           (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// Checks that text is UTF-8 of XML characters; the offset of the first fault, or npos.
size_t FirstBadByte(std::string_view text) {
    // The lead byte fixes the sequence length: 110xxxxx means two bytes, 1110xxxx three and
    // 11110xxx four. A stray continuation byte, or a byte of 0xF8 and above, fails at once.
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t len = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            len = 1, cp = c;
        } else if ((c >> 5) == 6) {
            len = 2, cp = c & 0x1F;
        } else if ((c >> 4) == 14) {
            len = 3, cp = c & 0x0F;
        } else if ((c >> 3) == 30) {
            len = 4, cp = c & 0x07;
        } else {
            return i;
        }
        // A sequence cut off by the end of the text fails at its lead byte.
        if (i + len > text.size()) return i;
        for (size_t k = 1; k < len; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b >> 6) != 2) return i;
            cp = (cp << 6) | (b & 0x3F);
        }
        // kLeast refuses overlong forms: C0 80 decodes to 0, which is below 0x80. IsXmlChar then
        // refuses controls, surrogates and code points above 0x10FFFF.
        static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[len] || !IsXmlChar(cp)) return i;
        i += len;
    }
    return std::string_view::npos;
}

class Reader {
  public:
    explicit Reader(std::string_view text) : s_(text) {}

    XmlDocPtr Document() {
        // A UTF-8 byte order mark is skipped.
        if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        // The declaration is read only when "<?xml" is followed by a blank, so "<?xml-stylesheet"
        // is left to Misc as a processing instruction.
        if (Starts("<?xml") && pos_ + 5 < s_.size() && IsSpace(s_[pos_ + 5])) Declaration();
        Misc();
        if (pos_ >= s_.size()) Fail("documento vazio: nenhum elemento");
        if (s_[pos_] != '<') Fail("texto fora do elemento raiz");
        auto doc = std::make_unique<XmlDocument>();
        // Exactly one root element is read; anything but blanks, comments and processing
        // instructions after it fails below.
        doc->root = Element(nullptr, 0);
        Misc();
        if (pos_ < s_.size()) Fail("conteudo depois do elemento raiz");
        return doc;
    }

    [[noreturn]] void Fail(const std::string& what) const {
        int line = 1;
        // The line is 1 plus the newlines before pos_. ParseXml has already turned every line end
        // into LF, so each line end counts once.
        for (size_t i = 0; i < pos_ && i < s_.size(); ++i) line += s_[i] == '\n';
        throw Malformed(what + " (linha " + std::to_string(line) + ")");
    }

  private:
    // A shorter remainder compares unequal, so this is simply false near the end of the text.
    bool Starts(std::string_view what) const { return s_.substr(pos_, what.size()) == what; }

    void Expect(std::string_view what) {
        if (!Starts(what)) Fail("esperado \"" + std::string(what) + "\"");
        pos_ += what.size();
    }

    void SkipSpace() {
        while (pos_ < s_.size() && IsSpace(s_[pos_])) ++pos_;
    }

    // Skips to just after the end mark; fails when it never comes.
    void SkipPast(std::string_view end, const char* what) {
        const size_t at = s_.find(end, pos_);
        if (at == std::string_view::npos) Fail(std::string(what) + " sem fim");
        pos_ = at + end.size();
    }

    std::string Name() {
        // A name needs at least one start character and stops at the first byte that is not a name
        // character.
        if (pos_ >= s_.size() || !IsNameStart(s_[pos_])) Fail("nome de elemento ou atributo invalido");
        const size_t start = pos_;
        while (pos_ < s_.size() && IsNameChar(s_[pos_])) ++pos_;
        return std::string(s_.substr(start, pos_ - start));
    }

    // The encoding was settled before reading (see ParseXml); the declaration is only checked.
    void Declaration() {
        // Only the closing "?>" is required here; nothing inside the declaration is read.
        const size_t end = s_.find("?>", pos_);
        if (end == std::string_view::npos) Fail("declaracao XML sem fim");
        pos_ = end + 2;
    }

    // Blanks, comments and processing instructions around the root element.
    void Misc() {
        for (;;) {
            SkipSpace();
            if (Starts("<!--")) {
                SkipPast("-->", "comentario");
            } else if (Starts("<?")) {
                SkipPast("?>", "instrucao de processamento");
            } else if (Starts("<!DOCTYPE") || Starts("<!ENTITY") || Starts("<!")) {
                Fail("declaracao de tipo de documento (DOCTYPE) nao e aceita");
            } else {
                return;
            }
        }
    }

    // A reference after its '&', appended to out.
    void Reference(std::string& out) {
        const size_t end = s_.find(';', pos_);
        // The ';' must come within 12 characters after the '&', so a stray '&' fails near itself
        // instead of reaching a distant ';'.
        if (end == std::string_view::npos || end - pos_ > 12) Fail("referencia sem ';'");
        const std::string_view ref = s_.substr(pos_, end - pos_);
        if (ref == "lt") {
            out += '<';
        } else if (ref == "gt") {
            out += '>';
        } else if (ref == "amp") {
            out += '&';
        } else if (ref == "apos") {
            out += '\'';
        } else if (ref == "quot") {
            out += '"';
        } else if (ref.size() > 1 && ref[0] == '#') {
            // Only a lowercase x marks hexadecimal: &#xE7; and &#231; both give ç.
            const bool hex = ref[1] == 'x';
            const std::string_view digits = ref.substr(hex ? 2 : 1);
            if (digits.empty()) Fail("referencia de caractere vazia");
            std::uint32_t cp = 0;
            for (char c : digits) {
                int d = -1;
                if (c >= '0' && c <= '9')
                    d = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    d = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    d = c - 'A' + 10;
                // Testing cp before each multiply keeps it within 32 bits, at most 0x10FFFF * 16 +
                // 15, before the next test fails.
                if (d < 0 || cp > 0x10FFFF)
                    Fail("referencia de caractere invalida &" + std::string(ref) + ";");
                cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
            }
            // This also refuses a zero reference, surrogate halves and values above 0x10FFFF.
            if (!IsXmlChar(cp)) Fail("referencia a um caractere que o XML nao admite");
            AppendUtf8(cp, out);
        } else {
            Fail("entidade desconhecida &" + std::string(ref) + ";");
        }
        pos_ = end + 1;
    }

    std::string AttributeValue() {
        if (pos_ >= s_.size() || (s_[pos_] != '"' && s_[pos_] != '\'')) Fail("valor de atributo sem aspas");
        // The other quote character may appear inside the value.
        const char quote = s_[pos_++];
        std::string value;
        for (;;) {
            if (pos_ >= s_.size()) Fail("valor de atributo sem fim");
            const char c = s_[pos_];
            if (c == quote) break;
            if (c == '<') Fail("'<' dentro de um valor de atributo");
            if (c == '&') {
                ++pos_;
                Reference(value);
                continue;
            }
            // Each space, tab or newline becomes one space, and runs are not collapsed. Characters
            // from references are appended as decoded, so &#10; stays a newline.
            value += IsSpace(c) ? ' ' : c;  // the attribute-value normalisation of XML 1.0
            ++pos_;
        }
        ++pos_;
        return value;
    }

    void Attributes(XmlNode& node) {
        for (;;) {
            const size_t before = pos_;
            SkipSpace();
            if (pos_ >= s_.size()) Fail("marca de inicio sem fim");
            if (s_[pos_] == '>' || s_[pos_] == '/') return;
            // pos_ == before means no blank followed the name or the previous value, as in
            // a="1"b="2".
            if (pos_ == before) Fail("atributos sem espaco entre si");
            const std::string name = Name();
            SkipSpace();
            Expect("=");
            SkipSpace();
            std::string value = AttributeValue();
            // xmlns attributes go to namespaces, keyed by their prefix; the default one gets an
            // empty key. The repeat check runs only within the chosen list.
            auto& list = name == "xmlns" || name.rfind("xmlns:", 0) == 0 ? node.namespaces : node.attributes;
            const std::string key = name == "xmlns"                ? std::string()
                                    : name.rfind("xmlns:", 0) == 0 ? name.substr(6)
                                                                   : name;
            for (const auto& [k, v] : list)
                if (k == key) Fail("atributo repetido " + name);
            list.emplace_back(key, std::move(value));
        }
    }

    // Adjacent plain text, references and CDATA share one buffer, so each run becomes a single
    // text node. The buffer is cleared after the move so it can be reused.
    static void FlushText(XmlNode& node, std::string& text) {
        if (text.empty()) return;
        auto t = std::make_unique<XmlNode>();
        t->isText = true;
        t->text = std::move(text);
        t->parent = &node;
        node.children.push_back(std::move(t));
        text.clear();
    }

    std::unique_ptr<XmlNode> Element(XmlNode* parent, int depth) {
        if (depth > kMaxDepth) Fail("elementos aninhados demais");
        Expect("<");
        auto node = std::make_unique<XmlNode>();
        node->parent = parent;
        node->name = Name();
        Attributes(*node);
        // A self-closing element has no children.
        if (Starts("/>")) {
            pos_ += 2;
            return node;
        }
        Expect(">");
        std::string text;
        for (;;) {
            if (pos_ >= s_.size()) Fail("elemento " + node->name + " sem marca de fim");
            const char c = s_[pos_];
            if (c == '&') {
                ++pos_;
                Reference(text);
            } else if (c != '<') {
                text += c;
                ++pos_;
            } else if (Starts("</")) {
                pos_ += 2;
                const std::string name = Name();
                if (name != node->name) Fail("marca de fim </" + name + "> nao fecha <" + node->name + ">");
                // Blanks are allowed between the end tag's name and its '>'.
                SkipSpace();
                Expect(">");
                break;
            } else if (Starts("<![CDATA[")) {
                pos_ += 9;
                const size_t end = s_.find("]]>", pos_);
                if (end == std::string_view::npos) Fail("secao CDATA sem fim");
                // CDATA content is copied as is, so '&' and '<' inside it are not read as markup.
                text += s_.substr(pos_, end - pos_);
                pos_ = end + 3;
            } else if (Starts("<!--")) {
                // Comments and processing instructions inside content are dropped without ending
                // the text run, so "a<!--x-->b" gives the text "ab".
                SkipPast("-->", "comentario");
            } else if (Starts("<?")) {
                SkipPast("?>", "instrucao de processamento");
            } else if (Starts("<!")) {
                Fail("declaracao fora de lugar");
            } else {
                // Pending text is stored before the child so that children keep document order.
                FlushText(*node, text);
                node->children.push_back(Element(node.get(), depth + 1));
            }
        }
        FlushText(*node, text);
        // Blanks that only lay elements out are not text of the document.
        bool hasElements = false;
        for (const auto& child : node->children) hasElements = hasElements || !child->isText;
        // Blank text is dropped only from elements that also hold elements; in <a> </a> the blank
        // stays as the value of a.
        if (hasElements)
            std::erase_if(node->children,
                          [](const auto& child) { return child->isText && IsBlank(child->text); });
        return node;
    }

    // Views the string that ParseXml owns, which must outlive the Reader.
    std::string_view s_;
    size_t pos_ = 0;
};

// The encoding a declaration names, lower-cased; empty when none.
std::string DeclaredEncoding(std::string_view text) {
    // Only a declaration at the very start counts, and the search stays within the text before the
    // first "?>".
    if (text.substr(0, 5) != "<?xml") return {};
    const std::string_view decl = text.substr(0, text.find("?>"));
    const size_t at = decl.find("encoding");
    if (at == std::string_view::npos) return {};
    // The name is the text between the first quote after "encoding" and the next quote of the same
    // kind. ASCII letters are lowered, so "ISO-8859-1" gives "iso-8859-1".
    const size_t open = decl.find_first_of("\"'", at);
    if (open == std::string_view::npos) return {};
    const size_t close = decl.find(decl[open], open + 1);
    if (close == std::string_view::npos) return {};
    std::string name(decl.substr(open + 1, close - open - 1));
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return name;
}

}  // namespace

// Line-end normalisation, encoding, the byte check and the parse run in this order, each on the
// output of the one before. On any failure the result is null, and error, when given, receives the
// reason.
XmlDocPtr ParseXml(std::string_view text, std::string* error) {
    // Line ends as XML 1.0 reads them: CR LF and a lone CR become LF.
    std::string normal;
    normal.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            normal += text[i];
        } else {
            normal += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        }
    }
    const std::string encoding = DeclaredEncoding(normal);
    // These encodings are read one byte per character: each byte becomes the code point of the
    // same value, re-encoded as UTF-8, before the byte check.
    if (encoding == "iso-8859-1" || encoding == "latin1" || encoding == "windows-1252" ||
        encoding == "cp1252") {
        std::string utf8;
        for (char ch : normal) AppendUtf8(static_cast<unsigned char>(ch), utf8);
        normal = std::move(utf8);
    } else if (!encoding.empty() && encoding != "utf-8" && encoding != "us-ascii") {
        if (error) *error = "codificacao " + encoding + " nao suportada (use UTF-8)";
        return nullptr;
    }
    // The whole text is checked before parsing, so the reader can work on bytes and only ever sees
    // valid UTF-8 of XML characters.
    if (const size_t bad = FirstBadByte(normal); bad != std::string::npos) {
        if (error) {
            int line = 1;
            for (size_t i = 0; i < bad; ++i) line += normal[i] == '\n';
            *error = "texto que nao e UTF-8 valido ou caractere proibido no XML (linha " +
                     std::to_string(line) + ")";
        }
        return nullptr;
    }
    try {
        // Only Malformed is caught here and turned into the error text.
        return Reader(normal).Document();
    } catch (const Malformed& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

}  // namespace satemu
