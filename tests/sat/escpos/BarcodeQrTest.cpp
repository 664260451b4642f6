// Bar codes and QR codes: content preparation and the exact command bytes.
#include <gtest/gtest.h>

#include "sat/escpos/FiscalPosPrinter.h"
#include "sat/escpos/TipoCodigoBarras.h"

namespace sat {
namespace {

using M = TFiscalPosPrinterModelo;

// Builds a byte string from integers, each cast to char, so control codes and values above 127 can
// be written as numbers.
std::string B(std::initializer_list<int> v) {
    std::string s;
    for (int b : v) s += static_cast<char>(b);
    return s;
}

// GS w 2, GS h 50, GS H 0: the defaults.
const std::string kPadrao = B({0x1D, 'w', 2, 0x1D, 'h', 50, 0x1D, 'H', 0});

// The driver switched to ppEscPosEpson at construction, so each test gets a fresh Epson printer.
struct Epson : TFiscalPosPrinter {
    Epson() { SetModelo(M::ppEscPosEpson); }
};

// The content is padded with leading zeros to each kind's fixed length (EAN13 "78-9" keeps 789 and
// becomes 12 digits). Inter and Code128C pad odd lengths to even ("123" to "0123"); Code39 drops
// lower case letters, Codabar drops the 'x', and Code128 keeps everything.
TEST(EscPosBarcode, ContentIsPreparedPerKind) {
    struct Case {
        TipoCodigoBarras tipo;
        const char* entrada;
        const char* saida;
    };
    for (const Case& c :
         {Case{TipoCodigoBarras::EAN13, "78-9", "000000000789"},
          Case{TipoCodigoBarras::EAN8, "12", "0000012"}, Case{TipoCodigoBarras::UPCA, "1", "00000000001"},
          Case{TipoCodigoBarras::Inter, "123", "0123"}, Case{TipoCodigoBarras::Inter, "1234", "1234"},
          Case{TipoCodigoBarras::Code39, "ab-CD 1*", "-CD 1*"},
          Case{TipoCodigoBarras::Codabar, "A12x3B", "A123B"}, Case{TipoCodigoBarras::Code128C, "123", "0123"},
          Case{TipoCodigoBarras::Code128, "Ab 1", "Ab 1"}}) {
        EXPECT_EQ(PreparaConteudoCodigoBarras(c.tipo, c.entrada), c.saida) << c.entrada;
    }
    // Content over 255 characters is cut to 255, the most a single length byte can carry.
    EXPECT_EQ(PreparaConteudoCodigoBarras(TipoCodigoBarras::Code128, std::string(300, 'x')).size(), 255u);
}

// Each tag becomes the default settings, then GS k with a kind number, a length byte and the
// prepared data. Code 128 variants put a '{' subset marker in front that counts in the length
// ("ABC" becomes 5 bytes); std and msi print only their prepared content.
TEST(EscPosBarcode, EpsonBytes) {
    struct Case {
        const char* entrada;
        std::string bytes;
    };
    const std::string chave = "35150811111111111111591234567890001234567890";  // 44 digits
    // Subset C packs each pair of digits into one byte ("35" becomes 35), so 44 digits give 22
    // bytes; with the two-byte "{C" prefix the length is 24.
    std::string pares;
    for (std::size_t i = 0; i < chave.size(); i += 2)
        pares += static_cast<char>((chave[i] - '0') * 10 + chave[i + 1] - '0');
    for (const Case& c : {
             Case{"<ean13>789</ean13>", kPadrao + B({0x1D, 'k', 67, 12}) + "000000000789"},
             Case{"<ean8>1234567</ean8>", kPadrao + B({0x1D, 'k', 68, 7}) + "1234567"},
             Case{"<upca>1</upca>", kPadrao + B({0x1D, 'k', 65, 11}) + "00000000001"},
             Case{"<upce>123456</upce>", kPadrao + B({0x1D, 'k', 66, 6}) + "123456"},
             Case{"<code39>AB</code39>", kPadrao + B({0x1D, 'k', 69, 2}) + "AB"},
             Case{"<inter>123</inter>", kPadrao + B({0x1D, 'k', 70, 4}) + "0123"},
             Case{"<codabar>A1B</codabar>", kPadrao + B({0x1D, 'k', 71, 3}) + "A1B"},
             Case{"<code93>X1</code93>", kPadrao + B({0x1D, 'k', 72, 2}) + "X1"},
             Case{"<code128>ABC</code128>", kPadrao + B({0x1D, 'k', 73, 5}) + "{BABC"},
             Case{"<code128b>ABC</code128b>", kPadrao + B({0x1D, 'k', 73, 5}) + "{BABC"},
             Case{"<code128a>ABC</code128a>", kPadrao + B({0x1D, 'k', 73, 5}) + "{AABC"},
             Case{"<code128>{CAB</code128>", kPadrao + B({0x1D, 'k', 73, 4}) + "{CAB"},
             Case{"<std>12a3</std>", "123"},
             Case{"<msi>12</msi>", "12"},
         }) {
        // A new printer per case so settings changed by one tag cannot leak into the next.
        Epson p;
        EXPECT_EQ(p.CodificarTexto(c.entrada), c.bytes) << c.entrada;
    }
    Epson p;
    EXPECT_EQ(p.CodificarTexto("<code128c>" + chave + "</code128c>"),
              kPadrao + B({0x1D, 'k', 73, 24}) + "{C" + pares);
}

// The stored settings give GS w 4 for a width of 9, GS h 255 for a height of 300, and GS H 2 when
// the text is shown.
TEST(EscPosBarcode, SettingsGiveWidthHeightAndTextPosition) {
    Epson p;
    p.ConfigBarras() = {true, 9, 300, 0};
    EXPECT_EQ(p.CodificarTexto("<ean8>1</ean8>"),
              B({0x1D, 'w', 4, 0x1D, 'h', 255, 0x1D, 'H', 2, 0x1D, 'k', 68, 7}) + "0000001");
    // Tags earlier in the same text take effect for the following code: text hidden, width 1,
    // height 20.
    EXPECT_EQ(p.CodificarTexto("<barra_mostrar>0</barra_mostrar><barra_largura>1</barra_largura>"
                               "<barra_altura>20</barra_altura><ean8>1</ean8>"),
              B({0x1D, 'w', 1, 0x1D, 'h', 20, 0x1D, 'H', 0, 0x1D, 'k', 68, 7}) + "0000001");
}

// Bematech gets plain Code 128 with no "{B" prefix, so "ABC" has length 3. Daruma uses ESC b with
// the data ending in a zero byte. The plain-text model prints only the prepared digits, "12345"
// padded to even length.
TEST(EscPosBarcode, ModelsWithoutCode128cGetPlainCode128) {
    TFiscalPosPrinter p;
    p.SetModelo(M::ppEscBematech);
    EXPECT_EQ(p.CodificarTexto("<code128>ABC</code128>"), kPadrao + B({0x1D, 'k', 73, 3}) + "ABC");
    p.SetModelo(M::ppEscDaruma);
    EXPECT_EQ(p.CodificarTexto("<ean13>1</ean13>"),
              B({0x1B, 'b', 1, 2, 50, 0}) + "000000000001" + std::string(1, '\0'));
    p.SetModelo(M::ppTexto);
    EXPECT_EQ(p.CodificarTexto("<code128c>12345</code128c>"), "012345");
}

// Five GS ( k functions: model, module size, error level, store and print. The store length counts
// the data plus the three bytes '1', 'P', '0', so "abc" gives 6.
TEST(EscPosQrCode, EpsonBytesWithTheConfiguredModelSizeAndLevel) {
    Epson p;
    const std::string esperado = B({0x1D, '(', 'k', 4, 0, '1', 'A', '2', 0}) +       // model 2
                                 B({0x1D, '(', 'k', 3, 0, '1', 'C', 4}) +            // module 4
                                 B({0x1D, '(', 'k', 3, 0, '1', 'E', '0'}) +          // level L
                                 B({0x1D, '(', 'k', 6, 0, '1', 'P', '0'}) + "abc" +  // store
                                 B({0x1D, '(', 'k', 3, 0, '1', 'Q', '0'});           // print
    EXPECT_EQ(p.CodificarTexto("<qrcode>abc</qrcode>"), esperado);

    // the receipt's form: model and level set for the code, the printer's own restored after
    const std::string linha =
        "<qrcode_tipo>1</qrcode_tipo><qrcode_error>3</qrcode_error><qrcode>x</qrcode>"
        "<qrcode_tipo>2</qrcode_tipo><qrcode_error>0</qrcode_error>";
    const std::string bytes = p.CodificarTexto(linha);
    // The model block takes the first 9 bytes and the module block the next 8, so the level block
    // starts at offset 17.
    EXPECT_EQ(bytes.substr(0, 9), B({0x1D, '(', 'k', 4, 0, '1', 'A', '1', 0}));
    EXPECT_EQ(bytes.substr(17, 8), B({0x1D, '(', 'k', 3, 0, '1', 'E', '3'}));
    // After the text, the configuration holds the values of the trailing tags, not the ones used
    // for the code.
    EXPECT_EQ(p.ConfigQRCode().Tipo, 2);
    EXPECT_EQ(p.ConfigQRCode().ErrorLevel, 0);
}

// The store length is written low byte first, then high byte: 100 data bytes give 103, 0.
TEST(EscPosQrCode, HundredBytesOfDataAreSentWithLength103And0) {
    Epson p;
    const std::string dados(100, 'Q');
    const std::string bytes = p.CodificarTexto("<qrcode>" + dados + "</qrcode>");
    const std::string store = B({0x1D, '(', 'k', 103, 0, '1', 'P', '0'}) + dados;
    EXPECT_NE(bytes.find(store), std::string::npos);

    const std::string longo(300, 'L');  // 303 = 0x012F
    EXPECT_NE(p.CodificarTexto("<qrcode>" + longo + "</qrcode>")
                  .find(B({0x1D, '(', 'k', 0x2F, 0x01, '1', 'P', '0'}) + longo),
              std::string::npos);
}

// Bematech and Daruma send their own QR commands with the data right after the header; Elgin
// starts with the same model function as Epson, checked on its first 9 bytes.
TEST(EscPosQrCode, OtherModelsUseTheirOwnCommand) {
    TFiscalPosPrinter p;
    p.SetModelo(M::ppEscBematech);
    EXPECT_EQ(p.CodificarTexto("<qrcode>ab</qrcode>"), B({0x1D, 'k', 'Q', 1, 4, 0, 1, 2, 0}) + "ab");
    p.SetModelo(M::ppEscElgin);
    EXPECT_EQ(p.CodificarTexto("<qrcode>ab</qrcode>").substr(0, 9),
              B({0x1D, '(', 'k', 4, 0, '1', 'A', '2', 0}));
    p.SetModelo(M::ppEscDaruma);
    EXPECT_EQ(p.CodificarTexto("<qrcode>ab</qrcode>"), B({0x1B, 0x81, 4, 0, 4, 'L'}) + "ab");
}

}  // namespace
}  // namespace sat
