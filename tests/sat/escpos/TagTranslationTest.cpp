// Tag translation per printer model: exact bytes for a few tags of each model.
#include <gtest/gtest.h>

#include "sat/escpos/FiscalPosPrinter.h"

namespace sat {
namespace {

using M = TFiscalPosPrinterModelo;

// One table row: the model chosen before encoding, the tagged input and the exact bytes expected
// back. `bytes` is a std::string so that zero bytes such as those in B({0x1D, '!', 0}) stay inside
// the expected value.
struct Case {
    M modelo;
    const char* entrada;
    std::string bytes;
};

// gtest uses this through argument-dependent lookup to label a failing row with the model's
// integer value and its input, instead of dumping the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << static_cast<int>(c.modelo) << " " << c.entrada;
}

// Builds a byte string from integers so that command bytes can be written as numbers. Each int is
// narrowed to char, so only values 0–255 come out as written. For example, B({0x1D, '!', 16}) is
// three bytes long.
std::string B(std::initializer_list<int> v) {
    std::string s;
    for (int b : v) s += static_cast<char>(b);
    return s;
}

class EscPosTagCases : public ::testing::TestWithParam<Case> {};

// Each row builds a new printer, so settings changed by one input (such as the <qrcode_tipo> tags)
// cannot reach the next row. The code page is pinned so that the expected text bytes do not depend
// on the driver's default.
TEST_P(EscPosTagCases, TranslateToTheModelsBytes) {
    const Case& c = GetParam();
    TFiscalPosPrinter p;
    p.SetModelo(c.modelo);
    p.SetPaginaDeCodigo(TFiscalPosPaginaCodigo::pc850);
    EXPECT_EQ(p.CodificarTexto(c.entrada), c.bytes);
}

// A closing tag alone still emits its command. <N> is translated like its lower-case closer. <i>
// yields only its text because Epson lists it as unsupported. <abre_gaveta>2 changes one byte,
// while non-numeric content gives the bare tag's bytes. <logo_imprimir>0 suppresses </logo>. </lf>
// emits a blank before LF. Unknown tags and a stray '<' stay as text. An unclosed <ce> is still
// consumed. <ignorar_tags> passes its inner tags through verbatim. Settings tags emit nothing.
INSTANTIATE_TEST_SUITE_P(
    Epson, EscPosTagCases,
    ::testing::Values(
        Case{M::ppEscPosEpson, "<e>x</e>", B({0x1D, '!', 16}) + "x" + B({0x1D, '!', 0})},
        Case{M::ppEscPosEpson, "<N>a</n>", B({0x1B, 'E', 1}) + "a" + B({0x1B, 'E', 0})},
        Case{M::ppEscPosEpson, "<s>a</s>", B({0x1B, '-', 1}) + "a" + B({0x1B, '-', 0})},
        Case{M::ppEscPosEpson, "<c>a</c>", B({0x1B, 'M', 1}) + "a" + B({0x1B, 'M', 0})},
        Case{M::ppEscPosEpson, "<i>a</i>", "a"},
        Case{M::ppEscPosEpson, "</fn></fa></fb>", B({0x1B, '!', 0, 0x1B, 'M', 0, 0x1B, 'M', 1})},
        Case{M::ppEscPosEpson, "<in></in>", B({0x1D, 'B', 1, 0x1D, 'B', 0})},
        Case{M::ppEscPosEpson, "</ae></ce></ad>", B({0x1B, 'a', 0, 0x1B, 'a', 1, 0x1B, 'a', 2})},
        Case{M::ppEscPosEpson, "</corte_total></corte_parcial>", B({0x1D, 'V', 0, 0x1D, 'V', 1})},
        Case{M::ppEscPosEpson, "</abre_gaveta>", B({0x1B, 'p', 0, 50, 200})},
        Case{M::ppEscPosEpson, "<abre_gaveta>2</abre_gaveta>", B({0x1B, 'p', 1, 50, 200})},
        Case{M::ppEscPosEpson, "<abre_gaveta>x</abre_gaveta>", B({0x1B, 'p', 0, 50, 200})},
        Case{M::ppEscPosEpson, "</beep>", B({0x1B, '(', 'A', 4, 0, '0', '7', 3, '\n'})},
        Case{M::ppEscPosEpson, "</zera>", B({0x1B, '@', 0x1B, '2', 0x1B, 't', 2})},
        Case{M::ppEscPosEpson, "</logo>", B({0x1D, '(', 'L', 6, 0, '0', 'E', 32, 32, 1, 1})},
        Case{M::ppEscPosEpson,
             "<logo_kc1>49</logo_kc1><logo_kc2>0</logo_kc2><logo_fatory>2</logo_fatory></logo>",
             B({0x1C, 'p', 1, 2})},
        Case{M::ppEscPosEpson, "<logo_imprimir>0</logo_imprimir></logo>", ""},
        Case{M::ppEscPosEpson, "a</lf>b</cr>", "a \nb\r"},
        Case{M::ppEscPosEpson, "<b>1 < 2 <x", "<b>1 < 2 <x"},
        Case{M::ppEscPosEpson, "<ce>sem fim", "sem fim"},
        Case{M::ppEscPosEpson, "<ignorar_tags><n>x</n></ignorar_tags>", "<n>x</n>"},
        Case{M::ppEscPosEpson, "<qrcode_tipo>1</qrcode_tipo><barra_altura>80</barra_altura>", ""}));

// The same tag maps to different bytes per model. For example, Bematech's <n> has no argument
// byte, and Diebold opens <e> like Epson but closes it differently. ppTexto drops every command
// and keeps the text, yet </linha_dupla> after <c> still fills 64 columns with '='.
INSTANTIATE_TEST_SUITE_P(
    OtherModels, EscPosTagCases,
    ::testing::Values(
        Case{M::ppEscBematech, "<n>a</n>", B({0x1B, 'E'}) + "a" + B({0x1B, 'F'})},
        Case{M::ppEscBematech, "<e>a</e>", B({0x1B, 'W', 1}) + "a" + B({0x1B, 'W', 0})},
        Case{M::ppEscBematech, "<i>a</i>", B({0x1B, '4'}) + "a" + B({0x1B, '5'})},
        Case{M::ppEscBematech, "<c>a</c></fb></fa>",
             B({0x1B, 0x0F}) + "a" + B({0x1B, 'H', 0x1B, 0x0F, 0x1B, 'H'})},
        Case{M::ppEscBematech, "</corte_total></corte_parcial>", B({0x1B, 'w', 0x1B, 'm'})},
        Case{M::ppEscBematech, "</ce><s>", B({0x1B, 'a', 1, 0x1B, '-', 1})},
        Case{M::ppEscElgin, "<n></n><e></e>", B({0x1B, 'E', 0x1B, 'F', 0x1B, 'W', 1, 0x1B, 'W', 0})},
        Case{M::ppEscElgin, "</corte_total>", B({0x1B, 'w'})},
        Case{M::ppEscDaruma, "</fn>", B({0x1B, '!', 0, 0x12})},
        Case{M::ppEscDaruma, "</fa></fb>", B({0x14, 0x1B, 0x0F})},
        Case{M::ppEscDaruma, "<n></n><e></e>", B({0x1B, 'E', 0x1B, 'F', 0x1B, 'W', 1, 0x1B, 'W', 0})},
        Case{M::ppEscDaruma, "<s></s><i></i>", B({0x1B, '-', 1, 0x1B, '-', 0, 0x1B, '4', 1, 0x1B, '4', 0})},
        Case{M::ppEscDaruma, "<c></c>", B({0x1B, 0x0F, 0x12})},
        Case{M::ppEscDaruma, "</ae></ce></ad>", B({0x1B, 'j', 0, 0x1B, 'j', 1, 0x1B, 'j', 2})},
        Case{M::ppEscDaruma, "</corte_total></corte_parcial></beep>", B({0x1B, 'm', 0x1B, 'm', 0x07})},
        Case{M::ppEscDiebold, "<e>a</e>", B({0x1D, '!', 16}) + "a" + B({0x1B, '!', 0})},
        Case{M::ppEscDiebold, "<i>a</i>", B({0x1B, '4'}) + "a" + B({0x1B, '5'})},
        Case{M::ppEscDiebold, "<n></n></corte_total>", B({0x1B, 'E', 1, 0x1B, 'E', 0, 0x1D, 'V', 0})},
        Case{M::ppTexto, "</zera></ce><n>Total</n><e>12</e></corte_total></logo></beep></abre_gaveta>",
             "Total12"},
        Case{M::ppTexto, "<c></linha_dupla>", std::string(64, '=')}));

// With the normal width at 10, </ce><ce>b</ce> centres "b" as 4 blanks, "b" and 5 blanks; the odd
// blank goes right. </linha_simples> gives 10 dashes. So ignoring tags removes command bytes but
// keeps the layout effects.
TEST(EscPosTagTranslation, NothingTranslatedWhenOffAndNoCommandBytesWhenIgnored) {
    TFiscalPosPrinter p;
    p.SetModelo(M::ppEscPosEpson);
    p.SetColunasFonteNormal(10);
    p.SetTraduzirTags(false);
    EXPECT_EQ(p.CodificarTexto("<n>a</n>"), "<n>a</n>");
    p.SetTraduzirTags(true);
    p.SetIgnorarTags(true);
    EXPECT_EQ(p.CodificarTexto("<n>a</n></ce><ce>b</ce></linha_simples>"), "a    b     ----------");
}

// Settings tags change the driver's state and are clamped on the way in: width 40 is stored as 16
// and error level 9 as 3. SetConfigQRCode clamps too, raising Tipo 0 and width 0 to 1 and error
// level -1 to 0.
TEST(EscPosTagTranslation, SettingsBlocksChangeTheDriversSettingsClamped) {
    TFiscalPosPrinter p;
    p.SetModelo(M::ppEscPosEpson);
    p.CodificarTexto(
        "<qrcode_tipo>1</qrcode_tipo><qrcode_largura>40</qrcode_largura><qrcode_error>9</qrcode_error>"
        "<barra_mostrar>1</barra_mostrar><barra_largura>3</barra_largura><logo_kc1>48</logo_kc1>");
    EXPECT_EQ(p.ConfigQRCode().Tipo, 1);
    EXPECT_EQ(p.ConfigQRCode().LarguraModulo, 16);
    EXPECT_EQ(p.ConfigQRCode().ErrorLevel, 3);
    EXPECT_TRUE(p.ConfigBarras().MostrarCodigo);
    EXPECT_EQ(p.ConfigBarras().LarguraLinha, 3);
    EXPECT_EQ(p.ConfigLogo().KeyCode1, 48);
    p.SetConfigQRCode({0, 0, -1});
    EXPECT_EQ(p.ConfigQRCode().Tipo, 1);
    EXPECT_EQ(p.ConfigQRCode().LarguraModulo, 1);
    EXPECT_EQ(p.ConfigQRCode().ErrorLevel, 0);
}

TEST(EscPosTagTranslation, UnsupportedTagsPerModel) {
    TFiscalPosPrinter p;
    // The lambda captures p by reference and re-reads the list on each call, so it reflects
    // whichever model SetModelo set last.
    auto has = [&](const char* tag) {
        auto tags = p.GetTagsNaoSuportadas();
        return std::find(tags.begin(), tags.end(), tag) != tags.end();
    };
    p.SetModelo(M::ppEscPosEpson);
    EXPECT_FALSE(has("<code128c>"));
    EXPECT_TRUE(has("<i>"));
    // Among the models checked here, only Epson supports <code128c>. ppTexto even reports <n> as
    // unsupported.
    for (M m : {M::ppEscBematech, M::ppEscElgin, M::ppEscDaruma, M::ppEscDiebold, M::ppTexto}) {
        p.SetModelo(m);
        EXPECT_TRUE(has("<code128c>")) << static_cast<int>(m);
    }
    p.SetModelo(M::ppTexto);
    EXPECT_TRUE(has("<n>"));
}

}  // namespace
}  // namespace sat

namespace sat {
namespace {

// 20000 "<a " openings without a closing '>' must come back unchanged. 20000 unclosed <ce> tags
// must all be consumed, leaving exactly 20000 x's. These counts make any rescanning that grows
// faster than the input show up as a slow run.
TEST(EscPosTagTranslation, HostileTextStaysTextAndEndsQuickly) {
    TFiscalPosPrinter p;
    p.SetModelo(TFiscalPosPrinterModelo::ppEscPosEpson);
    std::string muitosAbre;
    for (int k = 0; k < 20000; ++k) muitosAbre += "<a ";
    EXPECT_EQ(p.CodificarTexto(muitosAbre + ">"), muitosAbre + ">");
    std::string semFim;
    for (int k = 0; k < 20000; ++k) semFim += "<ce>x";
    EXPECT_EQ(p.CodificarTexto(semFim), std::string(20000, 'x'));
    // The literal is split because a hex escape takes every following hex digit. "\x1BE" would
    // become one escape, and "\x01c" would swallow the 'c'.
    EXPECT_EQ(p.CodificarTexto("a < b <n>c"),
              "a < b \x1B"
              "E\x01"
              "c");
}

}  // namespace
}  // namespace sat
