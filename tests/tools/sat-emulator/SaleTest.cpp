#include "tests/tools/sat-emulator/EmulatorHarness.h"

#include <sys/wait.h>
#include <unistd.h>
#include <fstream>

namespace satemu_test {
namespace {

TEST_F(EmulatorTest, ValidSaleIsAuthorisedWithTheFieldsADeviceFills) {
    const auto f = Fields(Sale(SaleXml(), 123456));
    ASSERT_EQ(f.size(), 12u) << f[0];
    EXPECT_EQ(f[0], "123456");
    EXPECT_EQ(f[1], "06000");
    EXPECT_EQ(f[2], "0000");
    ASSERT_EQ(f[8].size(), 47u);
    const std::string key = f[8].substr(3);
    EXPECT_EQ(f[8].substr(0, 3), "CFe");
    EXPECT_TRUE(KeyCheckDigitIsRight(key)) << key;
    EXPECT_EQ(f[7].size(), 14u);
    EXPECT_EQ(f[9], "34.32");
    EXPECT_EQ(f[10], "12345678909");
    EXPECT_EQ(f[11].size(), 344u);

    const std::string xml = DecodeBase64(f[6]);
    EXPECT_NE(xml.find("<infCFe Id=\"CFe" + key + "\" versao=\"0.07\" versaoDadosEnt=\"0.07\""),
              std::string::npos);
    // The key is made of the coupon's own fields.
    EXPECT_EQ(key.substr(0, 2), Element(xml, "cUF"));
    EXPECT_EQ(key.substr(2, 4), f[7].substr(2, 4));
    EXPECT_EQ(key.substr(6, 14), "61754786000127");
    EXPECT_EQ(key.substr(20, 2), Element(xml, "mod"));
    EXPECT_EQ(key.substr(22, 9), "900004019");
    EXPECT_EQ(key.substr(22, 9), Element(xml, "nserieSAT"));
    EXPECT_EQ(key.substr(31, 6), Element(xml, "nCFe"));
    EXPECT_EQ(key.substr(37, 6), Element(xml, "cNF"));
    EXPECT_EQ(key.substr(43, 1), Element(xml, "cDV"));
    EXPECT_EQ(Element(xml, "dEmi") + Element(xml, "hEmi"), f[7]);
    EXPECT_EQ(Element(xml, "assinaturaQRCODE"), f[11]);
    EXPECT_TRUE(QrSignatureVerifies(key + f[7] + f[9] + f[10], f[11]));
    // Issuer identity, item values, taxes and totals as the device computes them.
    EXPECT_EQ(Element(xml, "xNome"), "EMPRESA TESTE DO EMULADOR SAT LTDA");
    EXPECT_EQ(Element(xml, "cRegTrib"), "3");
    EXPECT_EQ(Element(xml, "vProd"), "25.00");
    EXPECT_EQ(Element(xml, "vItem"), "24.00");
    EXPECT_EQ(Element(xml, "vICMS"), "4.32");
    EXPECT_EQ(Element(xml, "vPIS"), "0.40");
    EXPECT_EQ(Element(xml, "vCOFINS"), "1.82");
    EXPECT_EQ(Element(xml, "vProd", 2), "10.32");
    EXPECT_EQ(Element(xml, "vCFe"), "34.32");
    EXPECT_EQ(Element(xml, "vTroco"), "0.68");
    EXPECT_NE(xml.find("<ICMSTot><vICMS>4.32</vICMS><vProd>35.32</vProd><vDesc>1.00</vDesc>"),
              std::string::npos);
    EXPECT_NE(xml.find("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"), std::string::npos);
    EXPECT_NE(xml.find("Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\""), std::string::npos);
    EXPECT_NE(xml.find("URI=\"#CFe" + key + "\""), std::string::npos);
}

TEST_F(EmulatorTest, SignatureVerifiesWithXmlsec1AndBreaksWhenTheCouponChanges) {
    const auto f = Fields(Sale(SaleXml()));
    ASSERT_EQ(f[1], "06000");
    const std::string xml = DecodeBase64(f[6]);
    EXPECT_TRUE(XmlsecVerifies(xml, "infCFe")) << ReadFile(folder_ / "xmlsec.out");
    EXPECT_FALSE(XmlsecVerifies(Replace(xml, "<vCFe>34.32</vCFe>", "<vCFe>4.32</vCFe>"), "infCFe"));
}

struct Refusal {
    const char* name;
    const char* from;  // text of the fixture to replace
    const char* to;
    const char* code;
    const char* message;  // part of the answer's message
};

void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

class SaleRefusalTest : public EmulatorTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SaleRefusalTest, RefusesWithTheDeviceCode) {
    const Refusal& r = GetParam();
    const auto f = Fields(Sale(Replace(SaleXml(), r.from, r.to), 777));
    ASSERT_EQ(f.size(), 5u) << f[0];
    EXPECT_EQ(f[0], "777");
    EXPECT_EQ(f[1], r.code) << f[2];
    EXPECT_NE(f[2].find(r.message), std::string::npos) << f[2];
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SaleRefusalTest,
    ::testing::Values(
        Refusal{"EmptySignAC", "<signAC>AssinaturaDeTesteDoAplicativoComercial</signAC>", "<signAC/>",
                "06004", "signAC"},
        Refusal{"SoftwareHouseCnpjDigits", "<CNPJ>11222333000181</CNPJ>", "<CNPJ>11222333000182</CNPJ>",
                "06010", "ide/CNPJ"},
        Refusal{"IssuerCnpjDigits", "<CNPJ>61754786000127</CNPJ>", "<CNPJ>61754786000128</CNPJ>", "06010",
                "emit/CNPJ"},
        Refusal{"BuyerCpfDigits", "<CPF>12345678909</CPF>", "<CPF>12345678900</CPF>", "06010", "dest/CPF"},
        Refusal{"PaymentsBelowTotal", "<vMP>15.00</vMP>", "<vMP>14.31</vMP>", "06010", "menor que o total"},
        Refusal{"MissingProductName", "<xProd>CAFE TORRADO 500G</xProd>", "", "06010", "det[1]/prod/xProd"},
        Refusal{"CommaInQuantity", "<qCom>2.0000</qCom>", "<qCom>2,0000</qCom>", "06010", "qCom"},
        Refusal{"ItemNumbering", "<det nItem=\"2\">", "<det nItem=\"3\">", "06010", "nItem"},
        Refusal{"UnknownIcmsGroup", "<ICMS40><Orig>0</Orig><CST>40</CST></ICMS40>",
                "<ICMS40><Orig>0</Orig><CST>10</CST></ICMS40>", "06010", "CST"},
        Refusal{"DeviceFieldSent", "<indRegra>A</indRegra><vDesc>",
                "<indRegra>A</indRegra><vItem>1.00</vItem><vDesc>", "06010", "vItem"},
        Refusal{"NotXml", "</CFe>", "", "06010", "mal formado: "}),
    [](const auto& info) { return std::string(info.param.name); });

struct Computed {
    const char* name;
    std::vector<std::pair<std::string, std::string>> edits;  // fixture text -> replacement
    std::vector<std::string> expected;                       // parts of the coupon
};

void PrintTo(const Computed& c, std::ostream* os) {
    *os << c.name;
}

class ComputedValuesTest : public EmulatorTest, public ::testing::WithParamInterface<Computed> {};

TEST_P(ComputedValuesTest, DeviceComputesItemsTaxesAndTotals) {
    std::string xml = SaleXml();
    for (const auto& [from, to] : GetParam().edits) xml = Replace(xml, from, to);
    const auto f = Fields(Sale(xml));
    ASSERT_EQ(f[1], "06000") << f[2];
    const std::string coupon = DecodeBase64(f[6]);
    for (const std::string& part : GetParam().expected)
        EXPECT_NE(coupon.find(part), std::string::npos) << part;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComputedValuesTest,
    ::testing::Values(
        Computed{"SubtotalDiscountIsApportioned",
                 {{"<total><vCFeLei12741>",
                   "<total><DescAcrEntr><vDescSubtot>3.43</vDescSubtot></DescAcrEntr><vCFeLei12741>"}},
                 {"<vItem>21.60</vItem><vRatDesc>2.40</vRatDesc>", "<vICMS>3.89</vICMS>",
                  "<vItem>9.29</vItem><vRatDesc>1.03</vRatDesc>",
                  "<vCFe>30.89</vCFe><DescAcrEntr><vDescSubtot>3.43</vDescSubtot></DescAcrEntr>",
                  "<vTroco>4.11</vTroco>"}},
        Computed{"ServiceItemCarriesIssqn",
                 {{"<ICMS><ICMS40><Orig>0</Orig><CST>40</CST></ICMS40></ICMS>",
                   "<ISSQN><vDeducISSQN>0.32</vDeducISSQN><vAliq>5.00</vAliq><cMunFG>3550308</"
                   "cMunFG><cListServ>01.01</cListServ>"
                   "<cNatOp>01</cNatOp><indIncFisc>2</indIncFisc></ISSQN>"}},
                 {"<ISSQN><vDeducISSQN>0.32</vDeducISSQN><vBC>10.00</vBC><vAliq>5.00</vAliq><vISSQN>0.50</"
                  "vISSQN><cMunFG>3550308</cMunFG>",
                  "<ICMSTot><vICMS>4.32</vICMS><vProd>25.00</vProd>",
                  "<ISSQNtot><vBC>10.00</vBC><vISS>0.50</vISS>", "<vCFe>34.32</vCFe>"}},
        Computed{"TruncationRuleCutsTheProduct",
                 {{"<vUnCom>29.90</vUnCom><indRegra>A</indRegra>",
                   "<vUnCom>5.559</vUnCom><indRegra>T</indRegra>"}},
                 {"<vUnCom>5.559</vUnCom><vProd>1.91</vProd><indRegra>T</indRegra>", "<vCFe>25.91</vCFe>"}},
        Computed{"EmptyGroupsKeepTheirEndTag",
                 {{"<dest><CPF>12345678909</CPF><xNome>CLIENTE DE TESTE</xNome></dest>", "<dest/>"}},
                 {"<dest></dest>"}},
        // Taken where the layout's sources disagree.
        Computed{"IssqnLastInImposto",
                 {{"<ICMS><ICMS40><Orig>0</Orig><CST>40</CST></ICMS40></ICMS>", ""},
                  {"</COFINSNT></COFINS></imposto>",
                   "</COFINSNT></COFINS><ISSQN><vDeducISSQN>0.00</vDeducISSQN><vAliq>5.00</vAliq>"
                   "<cNatOp>01</cNatOp><indIncFisc>2</indIncFisc></ISSQN></imposto>"}},
                 {"<vISSQN>0.52</vISSQN>"}},
        Computed{"TaxEstimateBeforeSubtotalDiscount",
                 {{"<total><vCFeLei12741>3.10</vCFeLei12741></total>",
                   "<total><vCFeLei12741>3.10</vCFeLei12741><DescAcrEntr><vDescSubtot>1.00</vDescSubtot>"
                   "</DescAcrEntr></total>"}},
                 {"<vCFe>33.32</vCFe>"}},
        // The other groups' codes the layout lists (its refusals are in the refusal table).
        Computed{"OtherGroupsAndTheirCodes",
                 {{"<CST>40</CST>", "<CST>60</CST>"},
                  {"<PISNT><CST>04</CST></PISNT>",
                   "<PISOutr><CST>99</CST><vBC>10.32</vBC><pPIS>0.0165</pPIS></PISOutr>"},
                  {"<COFINSNT><CST>04</CST></COFINSNT>", "<COFINSSN><CST>49</CST></COFINSSN>"},
                  {"<cMP>03</cMP>", "<cMP>90</cMP>"}},
                 {"<ICMS40><Orig>0</Orig><CST>60</CST></ICMS40>", "<vPIS>0.17</vPIS>", "<cMP>90</cMP>"}},
        Computed{"BlanksAndLineBreaksInText",
                 {{"<infCpl>Pedido 42;Volte sempre</infCpl>", "<infCpl>Pedido  42\nVolte sempre  </infCpl>"}},
                 {"<infCpl>Pedido  42\nVolte sempre  </infCpl>"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmulatorTest, SimplesNacionalShopWritesItsRegime) {
    taxpayer_ = Replace(taxpayer_, "cRegTrib=3", "cRegTrib=1");
    WriteIni("");
    std::string xml = Replace(SaleXml(), "<ICMS00><Orig>0</Orig><CST>00</CST><pICMS>18.00</pICMS></ICMS00>",
                              "<ICMSSN102><Orig>0</Orig><CSOSN>102</CSOSN></ICMSSN102>");
    xml = Replace(xml, "<ICMS40><Orig>0</Orig><CST>40</CST></ICMS40>",
                  "<ICMSSN102><Orig>2</Orig><CSOSN>500</CSOSN></ICMSSN102>");
    const auto f = Fields(Sale(xml));
    ASSERT_EQ(f[1], "06000") << f[2];
    const std::string coupon = DecodeBase64(f[6]);
    EXPECT_NE(coupon.find("<cRegTrib>1</cRegTrib>"), std::string::npos);
    EXPECT_NE(coupon.find("<ICMSTot><vICMS>0.00</vICMS>"), std::string::npos);
}

TEST_F(EmulatorTest, WrongActivationCodeIsRefused) {
    const auto f = Fields(Sale(SaleXml(), 5, "00000000"));
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f[1], "06001");
}

TEST_F(EmulatorTest, LinkedCnpjPairMustMatchTheSale) {
    std::string code = "12345678", signAC = "AssinaturaDeTesteDoAplicativoComercial";
    std::string bad = "1122233300018161754786000128";
    EXPECT_EQ(Fields(Sat().AssociarAssinatura(1, code.data(), bad.data(), signAC.data()))[1], "13004");
    std::string pair = "9900011100016561754786000127";
    EXPECT_EQ(Fields(Sat().AssociarAssinatura(2, code.data(), pair.data(), signAC.data()))[1], "13000");
    const auto refused = Fields(Sale(SaleXml()));
    EXPECT_EQ(refused[1], "06004");
    EXPECT_NE(refused[2].find("1122233300018161754786000127"), std::string::npos) << refused[2];
    pair = "1122233300018161754786000127";
    EXPECT_EQ(Fields(Sat().AssociarAssinatura(3, code.data(), pair.data(), signAC.data()))[1], "13000");
    EXPECT_EQ(Fields(Sale(SaleXml()))[1], "06000");
}

TEST_F(EmulatorTest, CouponNumberCarriesOnAcrossProcesses) {
    const auto first = DecodeBase64(Fields(Sale(SaleXml()))[6]);
    EXPECT_EQ(Element(first, "nCFe"), "000001");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(Fields(Sale(SaleXml()))[1] == "06000" ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto third = DecodeBase64(Fields(Sale(SaleXml()))[6]);
    EXPECT_EQ(Element(third, "nCFe"), "000003");
}

TEST_F(EmulatorTest, CorruptStateIsSetAsideAndLogged) {
    ASSERT_EQ(Fields(Sale(SaleXml()))[1], "06000");
    const auto state = folder_ / "estado" / "estado.txt";
    std::ofstream(state, std::ios::trunc) << "# estado do emulador SAT v1\nultimoNumeroCFe=abc\n";
    ASSERT_EQ(Fields(Sale(SaleXml()))[1], "06000");
    bool setAside = false;
    for (const auto& e : std::filesystem::directory_iterator(folder_ / "estado"))
        setAside |= e.path().filename().string().find("estado.txt.corrompido-") == 0;
    EXPECT_TRUE(setAside);
    EXPECT_NE(ReadFile(folder_ / "estado" / "emulador.log").find("estado corrompido"), std::string::npos);
}

TEST_F(EmulatorTest, EndToEndTestIssuesAnUnnumberedCoupon) {
    std::string code = "12345678";
    const auto f = Fields(Sat().TesteFimAFim(9, code.data(), SaleXml().data()));
    ASSERT_EQ(f.size(), 9u);
    EXPECT_EQ(f[1], "09000");
    EXPECT_EQ(f[7], "000000");
    EXPECT_TRUE(KeyCheckDigitIsRight(f[8].substr(3)));
    EXPECT_TRUE(XmlsecVerifies(DecodeBase64(f[5]), "infCFe"));
    EXPECT_EQ(Element(DecodeBase64(Fields(Sale(SaleXml()))[6]), "nCFe"), "000001");
}

}  // namespace
}  // namespace satemu_test
