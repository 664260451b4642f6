/*
 * Tests CancelarUltimaVenda in the emulator. A sale is made through the fixture and its key is
 * read from answer field 8. The signed CFeCanc XML that comes back is checked. Other cases expect
 * refusals for a key other than the last uncancelled sale, a changed CNPJ, a wrong activation code
 * and a zero-minute time window.
 */
#include "tests/tools/sat-emulator/EmulatorHarness.h"

namespace satemu_test {
namespace {

class CancellationTest : public EmulatorTest {
  protected:
    // The export takes mutable char pointers, so code, key and XML are copied into local strings
    // first.
    std::string Cancel(const std::string& chave, int session = 3000) {
        std::string code = "12345678", key = chave, xml = CancelXml(chave);
        return Sat().CancelarUltimaVenda(session, code.data(), key.data(), xml.data());
    }
    std::string SaleKey() { return Fields(Sale(SaleXml()))[8]; }
};

TEST_F(CancellationTest, LastCouponIsCancelledWithASignedCFeCanc) {
    const auto sale = Fields(Sale(SaleXml()));
    const std::string chave = sale[8];
    const auto f = Fields(Cancel(chave, 4711));
    ASSERT_EQ(f.size(), 12u) << f[0];
    EXPECT_EQ(f[0], "4711");
    EXPECT_EQ(f[1], "07000");
    const std::string xml = DecodeBase64(f[6]);
    EXPECT_NE(xml.find("<CFeCanc><infCFe Id=\"" + f[8] + "\" chCanc=\"" + chave + "\""), std::string::npos)
        << xml;
    // substr(3) drops the "CFe" prefix, so only the 44 digits reach the check-digit test.
    EXPECT_TRUE(KeyCheckDigitIsRight(f[8].substr(3)));
    EXPECT_NE(f[8], chave);
    EXPECT_EQ(Element(xml, "nCFe"), "000002");  // a cancellation takes the next number
    // The cancellation repeats the sale's stamp from field 7, split as date (first eight
    // characters) plus time.
    EXPECT_EQ(Element(xml, "dEmi") + Element(xml, "hEmi"), sale[7].substr(0, 8) + sale[7].substr(8));
    EXPECT_EQ(f[9], "34.32");
    EXPECT_EQ(Element(xml, "vCFe"), "34.32");
    EXPECT_EQ(Element(xml, "CPF"), "12345678909");
    // The QR signature covers the key digits, fields 7, 9 and 10 concatenated, against the base64
    // signature in field 11.
    EXPECT_TRUE(QrSignatureVerifies(f[8].substr(3) + f[7] + f[9] + f[10], f[11]));
    EXPECT_TRUE(XmlsecVerifies(xml, "infCFe")) << ReadFile(folder_ / "xmlsec.out");
}

TEST_F(CancellationTest, OnlyTheLastUncancelledCouponCanBeCancelled) {
    const std::string first = SaleKey();
    const std::string second = SaleKey();
    EXPECT_EQ(Fields(Cancel(first))[1], "07002");
    // A well-formed key that was never issued gets the same refusal as an older coupon.
    EXPECT_EQ(Fields(Cancel("CFe" + std::string(44, '1')))[1], "07002");
    EXPECT_EQ(Fields(Cancel(second))[1], "07000");
    const auto again = Fields(Cancel(second));
    EXPECT_EQ(again[1], "07002");
    EXPECT_NE(again[2].find("ja foi cancelado"), std::string::npos) << again[2];
}

TEST_F(CancellationTest, ContentMustMatchTheSale) {
    const std::string chave = SaleKey();
    std::string code = "12345678", key = chave;
    std::string other =
        Replace(CancelXml(chave), "<CNPJ>11222333000181</CNPJ>", "<CNPJ>99000111000165</CNPJ>");
    EXPECT_EQ(Fields(Sat().CancelarUltimaVenda(1, code.data(), key.data(), other.data()))[1], "07007");
    std::string wrongCode = "87654321", xml = CancelXml(chave);
    EXPECT_EQ(Fields(Sat().CancelarUltimaVenda(2, wrongCode.data(), key.data(), xml.data()))[1], "07001");
}

TEST_F(CancellationTest, TimeWindowIsEnforced) {
    // With a zero-minute window even an immediate cancellation is late, and the message must
    // mention the deadline.
    WriteIni("PrazoCancelamentoMinutos=0");
    const auto f = Fields(Cancel(SaleKey()));
    EXPECT_EQ(f[1], "07007");
    EXPECT_NE(f[2].find("prazo"), std::string::npos) << f[2];
}

}  // namespace
}  // namespace satemu_test
