/*
 * Tests XmlScanner, a text-level reader of CF-e XML. Extrai(level, tag, occurrence, endTag) finds
 * the n-th element whose start tag matches tag, searching within the group of the level above
 * (level 1 searches the whole text). It stores the element as that level and as the current Grupo;
 * on failure Grupo empties and the level keeps its old content. ExtraiSeguinte does the same with
 * a caller-held cursor. UsarArquivoComoGrupo makes the whole text the group that the Ler* readers
 * search, reading the first matching element's text or attributes.
 */
#include "sat/cfe/XmlScanner.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "sat/cfe/CFeErro.h"

namespace cfe {
namespace {

// tagFim names the closing tag when tag carries more than the name, as with "det nItem=\"7\""
// closed by "</det>". An empty grupo means Extrai must fail.
struct ExtracaoCaso {
    const char* nome;
    std::string texto;
    std::string tag;
    int ocorrencia;
    std::string tagFim;
    std::optional<std::string> grupo;  // nothing: not found
};

void PrintTo(const ExtracaoCaso& caso, std::ostream* os) {
    *os << caso.nome;
}

class ExtracaoTest : public testing::TestWithParam<ExtracaoCaso> {};

// On success the same text is both the current group and level 1; on failure Grupo is the empty
// string.
TEST_P(ExtracaoTest, AchaOGrupoPeloTextoDaTag) {
    const auto& caso = GetParam();
    XmlScanner leitor(caso.texto);
    const bool achou = leitor.Extrai(1, caso.tag, caso.ocorrencia, caso.tagFim);
    ASSERT_EQ(achou, caso.grupo.has_value());
    if (achou) {
        EXPECT_EQ(leitor.Grupo(), *caso.grupo);
        EXPECT_EQ(leitor.Nivel(1), *caso.grupo);
    } else {
        EXPECT_EQ(leitor.Grupo(), "");
    }
}

// Namespace prefixes before ':' are ignored and whitespace inside tags is allowed. Comments and
// CDATA hide tags, and names are case-sensitive. A longer name (bc, PISST) never matches a shorter
// one, and a nested ICMS00 does not end the ICMS group early.
INSTANTIATE_TEST_SUITE_P(
    Casos, ExtracaoTest,
    testing::Values(
        ExtracaoCaso{"Simples", "<a><b>1</b></a>", "b", 1, "", "<b>1</b>"},
        ExtracaoCaso{"ComAtributos", "<a><b x=\"1\">2</b></a>", "b", 1, "", "<b x=\"1\">2</b>"},
        ExtracaoCaso{"ComPrefixo", "<a><b:c>2</b:c></a>", "b", 1, "b", "<b:c>2</b:c>"},
        ExtracaoCaso{"FimComPrefixo", "<b>2</b:x>", "b", 1, "", "<b>2</b:x>"},
        ExtracaoCaso{"PrefixoNaoEscondeONome", "<CFe><ds:Signature x=\"1\"><v/></ds:Signature></CFe>",
                     "Signature", 1, "", "<ds:Signature x=\"1\"><v/></ds:Signature>"},
        ExtracaoCaso{"BrancosNaTag", "<a><b\n\tx = '1'\r\n>2</b\n></a>", "b", 1, "",
                     "<b\n\tx = '1'\r\n>2</b\n>"},
        ExtracaoCaso{"ComentarioECdataNaoSaoTags", "<a><!-- <b>0</b> --><b><![CDATA[</b>]]>1</b></a>", "b", 1,
                     "", "<b><![CDATA[</b>]]>1</b>"},
        ExtracaoCaso{"SegundaOcorrencia", "<m><b>1</b><b>2</b><b>3</b></m>", "b", 2, "", "<b>2</b>"},
        ExtracaoCaso{"TerceiraOcorrencia", "<m><b>1</b><b>2</b><b>3</b></m>", "b", 3, "", "<b>3</b>"},
        ExtracaoCaso{"OcorrenciaAlemDoFim", "<m><b>1</b><b>2</b></m>", "b", 3, "", std::nullopt},
        ExtracaoCaso{"SemFim", "<a><b>1</a>", "b", 1, "", std::nullopt},
        ExtracaoCaso{"InicioDepoisDoFim", "<a>1</b><b>2</b>", "b", 1, "", std::nullopt},
        ExtracaoCaso{"CaixaConta", "<a><B>1</B></a>", "b", 1, "", std::nullopt},
        ExtracaoCaso{"NomeMaiorNaoConfunde", "<a><bc>1</bc><b>2</b></a>", "b", 1, "", "<b>2</b>"},
        ExtracaoCaso{"TagFimDiferente", "Item <det nItem=\"7\"><x/></det>", "det nItem=\"7\"", 1, "det",
                     "<det nItem=\"7\"><x/></det>"},
        ExtracaoCaso{"GrupoInternoMesmoNome", "<ICMS><ICMS00><CST>00</CST></ICMS00></ICMS>", "ICMS", 1, "",
                     "<ICMS><ICMS00><CST>00</CST></ICMS00></ICMS>"},
        ExtracaoCaso{"PisNaoPegaPisSt", "<imposto><PISST><vBC>1</vBC></PISST></imposto>", "PIS", 1, "",
                     std::nullopt},
        ExtracaoCaso{"VazioNaoAcha", "", "b", 1, "", std::nullopt}),
    [](const testing::TestParamInfo<ExtracaoCaso>& info) { return std::string(info.param.nome); });

// Level 2 is searched inside level 1's "<a>…</a>", so "y" fails until level 1 is re-extracted as
// "b". The failed "z" leaves level 2 holding "<x>1</x>".
TEST(XmlScannerTest, NivelNaoAchadoFicaComoEstava) {
    XmlScanner leitor("<r><a><x>1</x></a><b><y>2</y></b></r>");
    ASSERT_TRUE(leitor.Extrai(1, "a"));
    ASSERT_TRUE(leitor.Extrai(2, "x"));
    EXPECT_FALSE(leitor.Extrai(2, "z"));
    EXPECT_EQ(leitor.Nivel(2), "<x>1</x>");
    EXPECT_EQ(leitor.Grupo(), "");
    // A group is taken from the level above it, not from the whole text.
    EXPECT_FALSE(leitor.Extrai(2, "y"));
    ASSERT_TRUE(leitor.Extrai(1, "b"));
    EXPECT_TRUE(leitor.Extrai(2, "y"));
}

// For k = 1 to 5, k calls of ExtraiSeguinte with one cursor starting at 0 must match Extrai with
// occurrence k. The text has a stray "</b>" and "<c/>" between matches, and k = 4 and 5 run past
// the last element.
TEST(XmlScannerTest, ExtraiSeguinteDaOMesmoQueCadaOcorrencia) {
    const std::string texto = "<m><b>1</b> lixo </b><b>3</b><c/><b>4</b></m>";
    for (int k = 1; k <= 5; ++k) {
        XmlScanner direto(texto);
        const bool achouDireto = direto.Extrai(1, "b", k);
        XmlScanner seguido(texto);
        std::size_t cursor = 0;
        bool achouSeguido = false;
        for (int i = 1; i <= k; ++i) achouSeguido = seguido.ExtraiSeguinte(1, "b", cursor);
        EXPECT_EQ(achouDireto, achouSeguido) << k;
        EXPECT_EQ(direto.Grupo(), seguido.Grupo()) << k;
    }
}

struct CampoCaso {
    const char* nome;
    std::string grupo;
    std::string tag;
    std::string texto;
};

void PrintTo(const CampoCaso& caso, std::ostream* os) {
    *os << caso.nome;
}

class CampoTest : public testing::TestWithParam<CampoCaso> {};

// Reads from the whole text as the group; the readers search the group for the first element with
// the given tag.
TEST_P(CampoTest, LeOTextoDoPrimeiroElemento) {
    XmlScanner leitor(GetParam().grupo);
    leitor.UsarArquivoComoGrupo();
    EXPECT_EQ(leitor.LerTexto(GetParam().tag), GetParam().texto);
}

// LerTexto matches names case-insensitively, returns "" for elements with attributes, decodes each
// entity once and then trims, so "&#x20;x&#x20;" gives "x". Invalid or out-of-range references are
// kept literally, and CDATA contents are kept as written.
INSTANTIATE_TEST_SUITE_P(
    Casos, CampoTest,
    testing::Values(CampoCaso{"Simples", "<x><a> valor </a></x>", "a", "valor"},
                    CampoCaso{"CaixaIgnorada", "<x><XNOME>Loja</xnome></x>", "xNome", "Loja"},
                    CampoCaso{"PrimeiroVence", "<a>1</a><a>2</a>", "a", "1"},
                    CampoCaso{"ComAtributoNaoAcha", "<a b=\"1\">2</a>", "a", ""},
                    CampoCaso{"VazioAutoFechado", "<infCpl/>", "infCpl", ""},
                    CampoCaso{"VazioAbertoFechado", "<infCpl></infCpl>", "infCpl", ""},
                    CampoCaso{"SemFechamento", "<a>1", "a", ""}, CampoCaso{"Ausente", "<b>1</b>", "a", ""},
                    CampoCaso{"NomeMaiorNaoConfunde", "<vCFeLei12741>1</vCFeLei12741><vCFe>2</vCFe>", "vCFe",
                              "2"},
                    CampoCaso{"Entidades", "<a>A &amp; B &lt;c&gt; &quot;d&quot; &#39;e&#39;</a>", "a",
                              "A & B <c> \"d\" 'e'"},
                    CampoCaso{"EntidadeDecodificadaUmaVez", "<a>&amp;lt;</a>", "a", "&lt;"},
                    CampoCaso{"ReferenciaHex", "<a>P&#xE3;o &#x20AC;</a>", "a", "P\xC3\xA3o \xE2\x82\xAC"},
                    CampoCaso{"ReferenciaHexInvalidaFica", "<a>&#xZZ; &#x0; &#x110000; &x</a>", "a",
                              "&#xZZ; &#x0; &#x110000; &x"},
                    CampoCaso{"EspacosDepoisDeDecodificar", "<a>&#x20;x&#x20;</a>", "a", "x"},
                    CampoCaso{"ApostrofoEDecimais", "<a>D&apos;&#193;gua &#231; &#39;</a>", "a",
                              "D'\xC3\x81gua \xC3\xA7 '"},
                    CampoCaso{"ReferenciaDecimalInvalidaFica", "<a>&#; &#0; &#1114112; &#12a;</a>", "a",
                              "&#; &#0; &#1114112; &#12a;"},
                    CampoCaso{"CdataComoEsta", "<a>x <![CDATA[&amp; <b>]]> &amp;</a>", "a", "x &amp; <b> &"},
                    CampoCaso{"PrefixoNaoEscondeOCampo", "<ds:a>1</ds:a>", "a", "1"},
                    CampoCaso{"BrancoAntesDoFimDaTag", "<a\n>1</a\t>", "a", "1"}),
    [](const testing::TestParamInfo<CampoCaso>& info) { return std::string(info.param.nome); });

// LerInteiro keeps digits only ("0012a3" → 123, "-5" → 5) and gives 0 when absent or too large.
// LerMoeda scales by 10000 and rounds ("1.23456" → 12346), accepts a comma or an exponent, and
// gives zero for "abc" or "1.2.3". Dates are yyyymmdd and times hhmmss.
TEST(XmlScannerTest, ConversoesDeCampo) {
    XmlScanner leitor(
        "<g><i>0012a3</i><neg>-5</neg><grande>99999999999</grande><m1>12.5</m1><m2>12,5</m2>"
        "<m3>1.23456</m3><m4>abc</m4><m5>1.2.3</m5><m6>1e3</m6><r>3.456</r><cfop> 5.102 </cfop>"
        "<d>20160922</d><h>143015</h></g>");
    leitor.UsarArquivoComoGrupo();
    EXPECT_EQ(leitor.LerInteiro("i"), 123);
    EXPECT_EQ(leitor.LerInteiro("neg"), 5);
    EXPECT_EQ(leitor.LerInteiro("grande"), 0);
    EXPECT_EQ(leitor.LerInteiro("ausente"), 0);
    EXPECT_EQ(leitor.LerMoeda("m1"), rtl::Currency::FromScaled(125000));
    EXPECT_EQ(leitor.LerMoeda("m2"), rtl::Currency::FromScaled(125000));
    EXPECT_EQ(leitor.LerMoeda("m3"), rtl::Currency::FromScaled(12346));
    EXPECT_EQ(leitor.LerMoeda("m4"), rtl::Currency{});
    EXPECT_EQ(leitor.LerMoeda("m5"), rtl::Currency{});
    EXPECT_EQ(leitor.LerMoeda("m6"), rtl::Currency::FromScaled(10000000));
    EXPECT_DOUBLE_EQ(leitor.LerReal("r"), 3.456);
    // LerDigitos trims the spaces but keeps the dot in " 5.102 ".
    EXPECT_EQ(leitor.LerDigitos("cfop"), "5.102");
    EXPECT_EQ(leitor.LerData("d"), rtl::EncodeDate(2016, 9, 22));
    EXPECT_EQ(leitor.LerHora("h"), rtl::EncodeTime(14, 30, 15));
    EXPECT_EQ(leitor.LerData("ausente"), 0);
    EXPECT_EQ(leitor.LerHora("ausente"), 0);
}

// A value too large for Currency reads as zero, while LerReal still returns the double 1e300.
TEST(XmlScannerTest, MoedaForaDoAlcanceLeZero) {
    XmlScanner leitor("<v>1e300</v>");
    leitor.UsarArquivoComoGrupo();
    EXPECT_EQ(leitor.LerMoeda("v"), rtl::Currency{});
    EXPECT_DOUBLE_EQ(leitor.LerReal("v"), 1e300);
}

// Unlike the other readers, malformed dates and times throw instead of giving zero: non-digits,
// month 13, a short value, 31 February, hour 25, hour 24 and minute 60, and a short time. The
// message names the field and quotes the raw text.
TEST(XmlScannerTest, DataOuHoraQueNaoConverteInterrompe) {
    for (const char* texto : {"<d>2016AB22</d>", "<d>20161322</d>", "<d>2016</d>", "<d>20160231</d>"}) {
        XmlScanner leitor(texto);
        leitor.UsarArquivoComoGrupo();
        EXPECT_THROW(leitor.LerData("d"), ECFeErro) << texto;
    }
    for (const char* texto : {"<h>25xx00</h>", "<h>246000</h>", "<h>12</h>"}) {
        XmlScanner leitor(texto);
        leitor.UsarArquivoComoGrupo();
        EXPECT_THROW(leitor.LerHora("h"), ECFeErro) << texto;
    }
    XmlScanner leitor("<dEmi>2016AB22</dEmi>");
    leitor.UsarArquivoComoGrupo();
    try {
        leitor.LerData("dEmi");
        FAIL();
    } catch (const ECFeErro& e) {
        EXPECT_NE(std::string(e.what()).find("dEmi"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("2016AB22"), std::string::npos);
    }
}

struct AtributoCaso {
    const char* nome;
    std::string grupo;
    std::string atributo;
    std::string valor;
};

void PrintTo(const AtributoCaso& caso, std::ostream* os) {
    *os << caso.nome;
}

class AtributoTest : public testing::TestWithParam<AtributoCaso> {};

// LerAtributo reads only the opening tag of the group that Extrai(1, "g") stored.
TEST_P(AtributoTest, LePrimeiraOcorrencia) {
    XmlScanner leitor(GetParam().grupo);
    ASSERT_TRUE(leitor.Extrai(1, "g"));
    EXPECT_EQ(leitor.LerAtributo(GetParam().atributo), GetParam().valor);
}

// The attribute name must match whole ("versao" does not match versaoDadosEnt). The first quote
// character decides the delimiter, whitespace around '=' is allowed, and entities are decoded. A
// '>' inside a quoted value does not end the tag, and attributes of inner elements are ignored.
INSTANTIATE_TEST_SUITE_P(
    Casos, AtributoTest,
    testing::Values(AtributoCaso{"AspasDuplas", "<g a=\"1\"></g>", "a", "1"},
                    AtributoCaso{"AspasSimples", "<g a='1'></g>", "a", "1"},
                    AtributoCaso{"APrimeiraAspaDecide", "<g a='x\"y'></g>", "a", "x\"y"},
                    AtributoCaso{"NomeInteiro", "<g versaoDadosEnt=\"0.08\"></g>", "versao", ""},
                    AtributoCaso{"ComoEstiverNaTag", "<g versaoDadosEnt=\"0.08\" versao=\"0.07\"></g>",
                                 "versao", "0.07"},
                    AtributoCaso{"BrancosEmVolta", "<g\r\n\tb='0'\n a\t=\n'1'\n></g>", "a", "1"},
                    AtributoCaso{"PrimeiraOcorrencia", "<g versao=\"0.07\" versaoDadosEnt=\"0.08\"></g>",
                                 "versao", "0.07"},
                    AtributoCaso{"Entidades", "<g a=\"x &amp; y\"></g>", "a", "x & y"},
                    AtributoCaso{"Ausente", "<g b=\"1\"></g>", "a", ""},
                    AtributoCaso{"SoNaTagDeAbertura",
                                 "<g versaoDadosEnt=\"0.07\"><s>xxIdyy</s><d n=\"1\"/></g>", "Id", ""},
                    AtributoCaso{"ValorComMaiorQue", "<g xCampo=\"a>b\"><x/></g>", "xCampo", "a>b"}),
    [](const testing::TestParamInfo<AtributoCaso>& info) { return std::string(info.param.nome); });

// The whole text is the group here, and its opening tag has no URI, so LerAtributo finds nothing.
// LerAtributoDe finds the Reference element despite its ds: prefix and the line break before URI,
// and LerAtributos collects A from every T in document order.
TEST(XmlScannerTest, AtributoDeUmElementoDoGrupo) {
    XmlScanner leitor(
        "<?xml version=\"1.0\"?><CFe><ds:Signature><ds:Reference\n URI=\"#CFe1\"/><T A=\"1\"/><T A=\"2\"/>"
        "</ds:Signature></CFe>");
    leitor.UsarArquivoComoGrupo();
    EXPECT_EQ(leitor.LerAtributo("URI"), "");
    EXPECT_EQ(leitor.LerAtributoDe("Reference", "URI"), "#CFe1");
    EXPECT_EQ(leitor.LerAtributoDe("Ausente", "URI"), "");
    EXPECT_EQ(leitor.LerAtributos("T", "A"), (std::vector<std::string>{"1", "2"}));
}

}  // namespace
}  // namespace cfe
