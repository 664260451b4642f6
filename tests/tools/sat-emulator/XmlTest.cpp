/*
 * Tests the emulator's XML reader and writer. A parameterized suite feeds inputs that ParseXml
 * must refuse, and checks that it returns null and that its error text holds an expected fragment.
 * Single tests then read a sale-like document holding a BOM, CRLF line ends, a comment, CDATA,
 * entities and a processing instruction. They also read a document declared as Latin-1, write a
 * built tree with escapes and read it back, and produce the canonical form of one element.
 */
#include "tools/sat-emulator/XmlTree.h"

#include <gtest/gtest.h>

#include <string>

namespace satemu {
namespace {

// One refusal case. Its name becomes the test's suffix, so it must be a valid identifier and
// unique among the cases.
struct Refused {
    const char* name;
    std::string xml;
    const char* reason;  // a part of the message
};

class XmlRefused : public testing::TestWithParam<Refused> {};

TEST_P(XmlRefused, IsNotADocumentAndTheMessageSaysWhy) {
    std::string error;
    EXPECT_EQ(ParseXml(GetParam().xml, &error), nullptr);
    // Only a substring is required, so the message may carry more, such as the line; the full
    // message is printed on failure.
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// The lambda at the end names each instance after Refused::name instead of its index.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmlRefused,
    testing::Values(Refused{"Empty", "", "vazio"},
                    Refused{"Doctype", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", "DOCTYPE"},
                    Refused{"UnknownEntity", "<a>&e;</a>", "entidade desconhecida &e;"},
                    Refused{"EndTagOfAnother", "<a><b></a></b>", "</a> nao fecha <b>"},
                    Refused{"Unclosed", "<a><b></b>", "a sem marca de fim"},
                    Refused{"TwoRoots", "<a/><b/>", "depois do elemento raiz"},
                    Refused{"RepeatedAttribute", "<a x=\"1\" x=\"2\"/>", "repetido x"},
                    Refused{"UnquotedAttribute", "<a x=1/>", "sem aspas"},
                    Refused{"LessThanInAttribute", "<a x=\"<\"/>", "'<' dentro"},
                    Refused{"NotUtf8", "<a>\xE7</a>", "UTF-8"},
                    Refused{"ControlCharacter", std::string("<a>\x01</a>"), "proibido"},
                    Refused{"ReferenceToNul", "<a>&#0;</a>", "nao admite"},
                    Refused{"OtherEncoding", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>",
                            "utf-16 nao suportada"},
                    Refused{"TooDeep", std::string(300, '<') + "a>", "nome"},
                    Refused{"NestedTooDeep",
                            [] {
                                // Three hundred nested elements, each with a matching end tag, so
                                // depth is the only fault. TooDeep, by contrast, is 300 '<' in a
                                // row and is refused over its name.
                                std::string s;
                                for (int i = 0; i < 300; ++i) s += "<a>";
                                for (int i = 0; i < 300; ++i) s += "</a>";
                                return s;
                            }(),
                            "aninhados demais"},
                    Refused{"LineOfTheFault", "<a>\n<b>\n</c></a>", "(linha 3)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XmlTree, ReadsWhatASaleMayHold) {
    const std::string xml =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- venda -->\r\n"
        "<CFe xmlns:x=\"urn:x\">\r\n  <infCFe versaoDadosEnt='0.08'>\r\n"
        "    <xNome>A &amp; B &#231;&#xE3;o <![CDATA[<sem marcas>]]></xNome>\r\n"
        "    <vazio/><branco>  </branco><?pi dado?>\r\n"
        "  </infCFe>\r\n</CFe>\r\n";
    std::string error;
    // The error text is kept only to be printed if the parse fails.
    const XmlDocPtr doc = ParseXml(xml, &error);
    ASSERT_NE(doc, nullptr) << error;
    // Child looks for infCFe directly under the root, past the BOM, declaration, comment and CRLF
    // line breaks before it.
    const XmlNode* inf = Child(Root(doc.get()), "infCFe");
    // ASSERT rather than EXPECT, because the lines below dereference inf.
    ASSERT_NE(inf, nullptr);
    EXPECT_EQ(Attribute(inf, "versaoDadosEnt"), "0.08");
    // The named entity, the decimal and hexadecimal character references and the CDATA section all
    // merge into one text, with the references written out as UTF-8 bytes.
    EXPECT_EQ(ChildText(inf, "xNome"), "A & B \xC3\xA7\xC3\xA3o <sem marcas>");
    // The three are xNome, vazio and branco; the processing instruction and the whitespace between
    // elements do not count.
    EXPECT_EQ(ElementChildren(inf).size(), 3u);  // the blanks between elements are layout
    EXPECT_EQ(ChildText(inf, "branco"), "  ");   // but a field of blanks keeps them
    EXPECT_TRUE(Root(doc.get())->attributes.empty());
    // The xmlns:x declaration is held in namespaces and not among the attributes.
    EXPECT_EQ(Root(doc.get())->namespaces.size(), 1u);
}

TEST(XmlTree, ALatin1DeclarationIsReadAsLatin1) {
    const XmlDocPtr doc = ParseXml("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>a\xE7\xE3o</a>");
    ASSERT_NE(doc, nullptr);
    // The declared Latin-1 bytes come back converted to UTF-8, two bytes for each non-ASCII
    // character.
    EXPECT_EQ(Text(Root(doc.get())), "a\xC3\xA7\xC3\xA3o");
}

TEST(XmlTree, WritesEveryElementWithAnEndTagAndEscapes) {
    const XmlDocPtr doc = NewDocument("CFe");
    XmlNode* inf = AddGroup(Root(doc.get()), "infCFe");
    SetAttribute(inf, "Id", "CFe1\"<&>\n");
    AddText(inf, "xNome", "a<b>&c\r");
    AddGroup(inf, "dest");
    // Quote, less-than, ampersand and greater-than are escaped by name, and line feed and carriage
    // return by decimal reference. The empty dest group still gets an end tag.
    EXPECT_EQ(Serialize(doc.get()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CFe><infCFe Id=\"CFe1&quot;&lt;&amp;&gt;&#10;\">"
              "<xNome>a&lt;b&gt;&amp;c&#13;</xNome><dest></dest></infCFe></CFe>");
    // What is written reads back the same.
    const XmlDocPtr again = ParseXml(Serialize(doc.get()));
    ASSERT_NE(again, nullptr);
    // Comparing the two serializations checks that parsing undoes every escape the writer makes.
    EXPECT_EQ(Serialize(again.get()), Serialize(doc.get()));
}

// Canonical XML 1.0: the namespaces in force around the element on it, attributes in order of
// name, empty elements with an end tag, its own escapes.
TEST(XmlTree, CanonicalFormOfAnElement) {
    const XmlDocPtr doc = ParseXml(
        "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" xmlns:b=\"urn:b\"><SignedInfo z=\"1\" "
        "a=\"&#9;&quot;>\">"
        "<Reference xmlns=\"http://www.w3.org/2000/09/xmldsig#\"/><x>&gt;&#13;</x></SignedInfo></Signature>");
    ASSERT_NE(doc, nullptr);
    // Both namespace declarations in force from Signature appear on SignedInfo, and the redundant
    // xmlns on Reference is dropped. The attribute a comes before z, tab and carriage return
    // become hexadecimal references, and '>' stays raw inside the attribute.
    EXPECT_EQ(Canonical(Child(Root(doc.get()), "SignedInfo")),
              "<SignedInfo xmlns=\"http://www.w3.org/2000/09/xmldsig#\" xmlns:b=\"urn:b\" a=\"&#x9;&quot;>\" "
              "z=\"1\">"
              "<Reference></Reference><x>&gt;&#xD;</x></SignedInfo>");
}

}  // namespace
}  // namespace satemu
