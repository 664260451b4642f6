// Sales of a shop under the normal regime, each filled as the sale assembly fills the CF-e,
// written by the project's writer, sent through the SAT component and authorised by the emulator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "sat/cfe/CFe.h"
#include "sat/device/FiscalSAT.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace {

using rtl::Currency;

// Shortens Currency literals in the cases; every amount here goes through FromDouble.
Currency C(double value) {
    return Currency::FromDouble(value);
}

// One item of goods at 10.00 each, regime normal: ICMS00 at 18 % and PIS/COFINS by rate.
cfe::TDet& Goods(cfe::TCFe& cfe, double quantity = 2) {
    // nItem is the list size after New(), so successive calls number items 1, 2, … and name them
    // G1, G2, ….
    cfe::TDet& det = cfe.Det.New();
    det.nItem = static_cast<int>(cfe.Det.size());
    det.Prod.cProd = "G" + std::to_string(det.nItem);
    det.Prod.cEAN = "7891234567895";
    det.Prod.xProd = "CAFE TORRADO 500G";
    det.Prod.NCM = "09012100";
    det.Prod.CFOP = "5102";
    det.Prod.uCom = "UN";
    det.Prod.qCom = C(quantity);
    det.Prod.vUnCom = 10.0;
    det.Imposto.ICMS.CST = cfe::cst00;
    det.Imposto.ICMS.pICMS = C(18);
    det.Imposto.PIS.CST = cfe::pis01;
    // The PIS and COFINS bases equal quantity times the 10.00 unit price; quantity 2 gives vBC
    // 20.00. The rates are written as fractions (0.0165, 0.076).
    det.Imposto.PIS.vBC = C(10 * quantity);
    det.Imposto.PIS.pPIS = C(0.0165);
    det.Imposto.COFINS.CST = cfe::cof01;
    det.Imposto.COFINS.vBC = C(10 * quantity);
    det.Imposto.COFINS.pCOFINS = C(0.076);
    return det;
}

// Appends one cash payment; each case pays exactly the total it expects.
void Pay(cfe::TCFe& cfe, double amount) {
    cfe::TMP& mp = cfe.Pagto.New();
    mp.cMP = cfe::mpDinheiro;
    mp.vMP = C(amount);
}

// One authorised sale: fill edits the CF-e after InicializaCFe, and total is the vCFe read back
// after sending.
struct SaleCase {
    const char* name;
    std::function<void(cfe::TCFe&)> fill;
    double total;      // vCFe the device computes
    const char* sent;  // part of the XML the writer sent
    // Value put into infCFe_versaoDadosEnt before the CF-e is initialised; only the CEST case
    // raises it to 0.08.
    double version = 0.07;
};

// gtest prints the case's name instead of the struct's bytes when a parameter is reported.
void PrintTo(const SaleCase& c, std::ostream* os) {
    *os << c.name;
}

// Sets up an emulator kit and a TFiscalSAT whose issuer data match each other, so each test only
// fills and sends a sale.
class ThroughComponent : public ::testing::Test {
  protected:
    // The CNPJ, IE, IM, software-house CNPJ and 344-character signAC in the ini are the same
    // values set in Config() and in the callbacks below. The state file lives inside the temporary
    // folder, so tests share no device state.
    void SetUp() override {
        // A kit activated for a shop under the normal regime, linked to its software house.
        WriteBytes(pasta.Path() / "emulador.ini",
                   "[CONTRIBUINTE]\r\nCNPJ=11222333000181\r\nIE=111111111111\r\nIM=12345\r\ncRegTrib=3\r\n"
                   "CNPJSoftwareHouse=11444777000161\r\nsignAC=" +
                       std::string(344, 'A') + "\r\n[SAT]\r\nArquivoEstado=" +
                       (pasta.Path() / "estado" / "estado.txt").string() + "\r\n");
        // The emulator finds its ini through this variable, so it is set before the library is
        // named and loaded.
        setenv("SAT_EMULADOR_INI", (pasta.Path() / "emulador.ini").c_str(), 1);
        fiscal.SetModelo(sat::TFiscalSATModelo::satDinamico_cdecl);
        // SAT_EMULADOR_LIB is supplied by the build; the component loads that library dynamically
        // with the cdecl model.
        fiscal.SetNomeDLL(SAT_EMULADOR_LIB);
        fiscal.SetArqLOG((pasta / "sat.log").string());
        // Each send asks for the activation code and signAC through these callbacks instead of
        // storing them in Config().
        fiscal.OnGetcodigoDeAtivacao = [](std::string& chave) { chave = "12345678"; };
        fiscal.OnGetsignAC = [](std::string& chave) { chave = std::string(344, 'A'); };
        fiscal.Config().ide_CNPJ = "11444777000161";
        fiscal.Config().emit_CNPJ = "11222333000181";
        fiscal.Config().emit_IE = "111111111111";
        fiscal.Config().emit_IM = "12345";
        // The regime must agree with the ini's normal-regime shop; the test also checks it is
        // still normal after authorisation.
        fiscal.Config().emit_cRegTrib = cfe::RTRegimeNormal;
        fiscal.Config().emit_cRegTribISSQN = cfe::RTISSMicroempresaMunicipal;
        fiscal.Config().emit_indRatISSQN = cfe::irNao;
        fiscal.Config().ide_numeroCaixa = 1;
        // Set true so the component treats its text as UTF-8.
        fiscal.Config().SetEhUTF8(true);
        fiscal.SetInicializado(true);
    }
    // Removes the variable so a later test cannot read an ini from this test's deleted folder.
    void TearDown() override { unsetenv("SAT_EMULADOR_INI"); }

    // Declared before fiscal, so the folder is built first and destroyed last, outliving the log
    // the component writes into it.
    TempFolder pasta;
    sat::TFiscalSAT fiscal;
};

class WriterSale : public ThroughComponent, public ::testing::WithParamInterface<SaleCase> {};

// The order matters: the version is set before InicializaCFe, the case fills the fresh CF-e, and
// the XML is generated and searched before sending.
TEST_P(WriterSale, IsAuthorised) {
    const SaleCase& c = GetParam();
    fiscal.Config().infCFe_versaoDadosEnt = c.version;
    fiscal.InicializaCFe();
    c.fill(fiscal.CFe());
    const std::string sent = fiscal.CFe().GerarXML(true);
    EXPECT_NE(sent.find(c.sent), std::string::npos) << sent;
    fiscal.EnviarDadosVenda();
    // The test requires return code 6000 before it reads the totals; on failure it prints the
    // device's reply and the XML sent.
    ASSERT_EQ(fiscal.Resposta().codigoDeRetorno, 6000) << fiscal.RespostaComando() << "\n" << sent;
    // vCFe is read from the CF-e after sending, so it is the total that came back from the device,
    // not one the case set.
    EXPECT_EQ(fiscal.CFe().Total.vCFe, C(c.total)) << fiscal.RespostaComando();
    EXPECT_EQ(fiscal.CFe().Emit.cRegTrib, cfe::RTRegimeNormal);
}

// Expected totals: 2×10 + 1×10 = 30; a service and a good at 10 each give 20, with the ISSQN
// deduction of 2 leaving vCFe unchanged; 20 − 3 subtotal discount = 27.
INSTANTIATE_TEST_SUITE_P(RegimeNormal, WriterSale,
                         ::testing::Values(SaleCase{"Icms00Icms40PisAliq",
                                                    [](cfe::TCFe& cfe) {
                                                        Goods(cfe);
                                                        cfe::TDet& exempt = Goods(cfe, 1);
                                                        exempt.Imposto.ICMS.CST = cfe::cst40;
                                                        exempt.Imposto.PIS.CST = cfe::pis04;
                                                        exempt.Imposto.COFINS.CST = cfe::cof04;
                                                        Pay(cfe, 30);
                                                    },
                                                    30, "<ICMS40><Orig>0</Orig><CST>40</CST></ICMS40>"},
                                           SaleCase{"ServiceWithIssqnDeduction",
                                                    [](cfe::TCFe& cfe) {
                                                        cfe::TDet& service = Goods(cfe, 1);
                                                        // A service item carries no GTIN or NCM and uses
                                                        // CFOP 5933; its ISSQN fields replace the goods'
                                                        // ICMS group.
                                                        service.Prod.cEAN.clear();
                                                        service.Prod.NCM.clear();
                                                        service.Prod.xProd = "INSTALACAO";
                                                        service.Prod.CFOP = "5933";
                                                        cfe::TISSQN& iss = service.Imposto.ISSQN;
                                                        iss.vDeducISSQN = C(2);
                                                        iss.vAliq = C(5);
                                                        iss.cMunFG = 3550308;
                                                        iss.cListServ = "14.01";
                                                        iss.cNatOp = 1;
                                                        iss.indIncFisc = cfe::iiNao;
                                                        Goods(cfe, 1);
                                                        Pay(cfe, 20);
                                                    },
                                                    20, "<vDeducISSQN>2.00</vDeducISSQN>"},
                                           SaleCase{"DeliveryAddress",
                                                    [](cfe::TCFe& cfe) {
                                                        Goods(cfe);
                                                        cfe.Entrega = {"RUA DAS ENTREGAS", "25",
                                                                       "APTO 3",           "VILA MARIANA",
                                                                       "SAO PAULO",        "SP"};
                                                        Pay(cfe, 20);
                                                    },
                                                    20, "<entrega><xLgr>RUA DAS ENTREGAS</xLgr>"},
                                           SaleCase{"CompanyBuyer",
                                                    [](cfe::TCFe& cfe) {
                                                        Goods(cfe);
                                                        cfe.Dest.CNPJCPF = "61754786000127";
                                                        cfe.Dest.xNome = "EMPRESA COMPRADORA LTDA";
                                                        Pay(cfe, 20);
                                                    },
                                                    20, "<dest><CNPJ>61754786000127</CNPJ>"},
                                           SaleCase{"SubtotalDiscount",
                                                    [](cfe::TCFe& cfe) {
                                                        Goods(cfe);
                                                        Goods(cfe, 1);
                                                        cfe.Total.DescAcrEntr.vDescSubtot = C(3);
                                                        Pay(cfe, 27);
                                                    },
                                                    27, "<vDescSubtot>3.00</vDescSubtot>"},
                                           SaleCase{"Layout008WithCest",
                                                    [](cfe::TCFe& cfe) {
                                                        // CEST is checked in the XML only with layout 0.08,
                                                        // which this case sets as its last field.
                                                        Goods(cfe).Prod.CEST = "1700700";
                                                        Pay(cfe, 20);
                                                    },
                                                    20, "<CEST>1700700</CEST>", 0.08}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the writer sends that the layout's firm rules refuse: the device refuses it too, and the
// emulator says so. Kept here so that a change of the writer's mapping shows up.
struct RefusedCase {
    // fill receives the whole component, so a case can change the issuer data that InicializaCFe
    // copied into the CF-e.
    const char* name;
    std::function<void(sat::TFiscalSAT&)> fill;
    const char* message;  // part of the refusal
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class WriterSaleRefused : public ThroughComponent, public ::testing::WithParamInterface<RefusedCase> {};

// Each case must be refused with return code 6010, and the device's reply must contain the rule's
// text.
TEST_P(WriterSaleRefused, IsRefusedWithTheRule) {
    fiscal.InicializaCFe();
    GetParam().fill(fiscal);
    fiscal.EnviarDadosVenda();
    EXPECT_EQ(fiscal.Resposta().codigoDeRetorno, 6010) << fiscal.RespostaComando();
    EXPECT_NE(fiscal.RespostaComando().find(GetParam().message), std::string::npos)
        << fiscal.RespostaComando();
}

INSTANTIATE_TEST_SUITE_P(
    FirmRules, WriterSaleRefused,
    ::testing::Values(
        // The municipal registration goes out as typed; the layout takes digits only.
        RefusedCase{"MunicipalRegistrationWithPunctuation",
                    [](sat::TFiscalSAT& f) {
                        // Written after InicializaCFe, so it overrides the digits-only IM "12345"
                        // from Config().
                        f.CFe().Emit.IM = "1.234.567-8";
                        Goods(f.CFe());
                        Pay(f.CFe(), 20);
                    },
                    "emit/IM \"1.234.567-8\" deve ter somente digitos"},
        // Codes the sources disagree on, which the writer sends: the layout's lists refuse them (the
        // monitor stops such a sale before sending it).
        RefusedCase{"Icms40WithCst50",
                    [](sat::TFiscalSAT& f) {
                        Goods(f.CFe()).Imposto.ICMS.CST = cfe::cst50;
                        Pay(f.CFe(), 20);
                    },
                    "ICMS40/CST \"50\" fora da lista"},
        RefusedCase{"PisOutrWithCst50",
                    [](sat::TFiscalSAT& f) {
                        cfe::TDet& det = Goods(f.CFe());
                        det.Imposto.PIS.CST = cfe::pis50;
                        det.Imposto.COFINS.CST = cfe::cof50;
                        Pay(f.CFe(), 20);
                    },
                    "PISOutr/CST \"50\" fora da lista"},
        // An ICMS CST without a CF-e group leaves ICMS empty.
        RefusedCase{"IcmsCstWithoutGroup",
                    [](sat::TFiscalSAT& f) {
                        Goods(f.CFe()).Imposto.ICMS.CST = cfe::cst10;
                        Pay(f.CFe(), 20);
                    },
                    "det[1]/imposto/ICMS deve ter exatamente um dos grupos"},
        // A service whose ISSQN values are all zero gets neither ICMS nor ISSQN.
        RefusedCase{"ServiceWithoutIssqnValues",
                    [](sat::TFiscalSAT& f) {
                        Goods(f.CFe()).Imposto.ISSQN.cNatOp = 1;
                        Pay(f.CFe(), 20);
                    },
                    "det[1]/imposto: o item deve ter o grupo ICMS"},
        // cServTribMun has exactly 20 characters in the layout; the writer sends it as typed.
        RefusedCase{"ShortMunicipalServiceCode",
                    [](sat::TFiscalSAT& f) {
                        // The ISSQN group is reset to defaults so that only the rate, the
                        // 4-character cServTribMun and cNatOp are set; the NCM is cleared as for a
                        // service. One unit at 10.00 is paid with 10.
                        cfe::TDet& d = Goods(f.CFe(), 1);
                        d.Prod.NCM.clear();
                        d.Imposto.ISSQN = {};
                        d.Imposto.ISSQN.vAliq = C(5);
                        d.Imposto.ISSQN.cServTribMun = "1401";
                        d.Imposto.ISSQN.cNatOp = 1;
                        Pay(f.CFe(), 10);
                    },
                    "cServTribMun com 4 caracteres"},
        // PISST with a base and no rate: the writer leaves the zero rate out, half a pair.
        RefusedCase{"PisStWithHalfAPair",
                    [](sat::TFiscalSAT& f) {
                        // The base is set but pPIS stays zero, so the XML carries vBC alone.
                        Goods(f.CFe()).Imposto.PISST.vBC = C(20);
                        Pay(f.CFe(), 20);
                    },
                    "det[1]/imposto/PISST: informe vBC e pPIS"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
