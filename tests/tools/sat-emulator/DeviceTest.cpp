/*
 * Tests the emulator's device commands through EmulatorTest: operational status, blocking, session
 * look-up, logs, activation, activation-code change and the answer codes of simple commands. Each
 * test starts from the INI and state folder written by SetUp, where the device counts as active
 * unless the INI sets AtivadoInicialmente=N. Fields splits answers on '|'; field 0 echoes the
 * session number and field 1 holds the result code.
 */
#include "tests/tools/sat-emulator/EmulatorHarness.h"

#include <cstdlib>

namespace satemu_test {
namespace {

TEST_F(EmulatorTest, StatusHasEveryField) {
    // The key of the only sale, without its prefix, must appear in status fields 20, 21 and 22.
    const std::string key = Fields(Sale(SaleXml()))[8].substr(3);
    const auto f = Fields(Status(55));
    ASSERT_EQ(f.size(), 28u);
    EXPECT_EQ(f[0], "55");
    EXPECT_EQ(f[1], "10000");
    EXPECT_EQ(f[5], "900004019");
    EXPECT_EQ(f[6], "DHCP");
    EXPECT_EQ(f[13], "CONECTADO");
    EXPECT_EQ(f[17].size(), 14u);
    EXPECT_EQ(f[20], key);
    EXPECT_EQ(f[21], key);
    EXPECT_EQ(f[22], key);
    // Certificate issue and expiry dates as devices write them: yyyymmdd.
    EXPECT_EQ(f[25].size(), 8u);
    EXPECT_EQ(f[26].size(), 8u);
    // Both dates are eight-character yyyymmdd strings, so string comparison orders them as dates.
    EXPECT_LT(f[25], f[26]);
    EXPECT_EQ(f[25].substr(0, 2), "20");
    EXPECT_EQ(f[27], "0");
}

// A client that reads DH_ULTIMA as a date fails on an empty field: a device activated at the
// factory has transmitted since, and each coupon moves the time on.
TEST_F(EmulatorTest, StatusCarriesTheLastTransmissionFromActivationOn) {
    // fresco and depois are the status before and after one sale; afterwards fields 23 and 24 both
    // equal the sale's stamp from answer field 7.
    const auto fresco = Fields(Status());
    ASSERT_EQ(fresco.size(), 28u);
    EXPECT_EQ(fresco[24].size(), 14u) << fresco[24];
    EXPECT_EQ(fresco[24].find_first_not_of("0123456789"), std::string::npos) << fresco[24];
    EXPECT_EQ(fresco[23], "");  // no coupon yet
    const std::string stamp = Fields(Sale(SaleXml()))[7];
    const auto depois = Fields(Status());
    EXPECT_EQ(depois[23], stamp);
    EXPECT_EQ(depois[24], stamp);
}

TEST_F(EmulatorTest, BlockingStopsSalesUntilUnblocked) {
    std::string code = "12345678";
    EXPECT_EQ(Fields(Sat().BloquearSAT(1, code.data()))[1], "16000");
    // Blocking twice is refused, and status field 27 turns to 2 where an unblocked device shows 0.
    EXPECT_EQ(Fields(Sat().BloquearSAT(2, code.data()))[1], "16002");
    EXPECT_EQ(Fields(Status())[27], "2");
    EXPECT_EQ(Fields(Sale(SaleXml()))[1], "06006");
    EXPECT_EQ(Fields(Sat().DesbloquearSAT(3, code.data()))[1], "17000");
    EXPECT_EQ(Fields(Sale(SaleXml()))[1], "06000");
}

TEST_F(EmulatorTest, SessionLookUpReturnsTheKeptAnswer) {
    // The look-up must return the kept answer byte for byte. An unknown session gets a five-field
    // answer and a wrong code gets 11001.
    const std::string sale = Sale(SaleXml(), 4242);
    std::string code = "12345678";
    EXPECT_EQ(std::string(Sat().ConsultarNumeroSessao(1, code.data(), 4242)), sale);
    const auto missing = Fields(Sat().ConsultarNumeroSessao(2, code.data(), 999));
    ASSERT_EQ(missing.size(), 5u);
    EXPECT_EQ(missing[1], "11003");
    std::string wrong = "x";
    EXPECT_EQ(Fields(Sat().ConsultarNumeroSessao(3, wrong.data(), 4242))[1], "11001");
}

TEST_F(EmulatorTest, LastFiscalSessionIsTheLastSaleOrCancellation) {
    std::string code = "12345678";
    const auto none = Fields(Sat().ConsultarUltimaSessaoFiscal(1, code.data()));
    ASSERT_EQ(none.size(), 5u);
    EXPECT_EQ(none[1], "11003");
    const std::string sale = Sale(SaleXml(), 4242);
    // A non-fiscal ConsultarSAT in between must not count. The sale refused for a wrong code does
    // count, and so does the later cancellation.
    Sat().ConsultarSAT(4243);
    EXPECT_EQ(std::string(Sat().ConsultarUltimaSessaoFiscal(2, code.data())), sale);
    const std::string refused = Sale(SaleXml(), 4244, "00000000");
    EXPECT_EQ(std::string(Sat().ConsultarUltimaSessaoFiscal(3, code.data())), refused);
    std::string key = Fields(Sale(SaleXml(), 4245))[8], xml = CancelXml(key);
    const std::string cancelled = Sat().CancelarUltimaVenda(4247, code.data(), key.data(), xml.data());
    ASSERT_EQ(Fields(cancelled)[1], "07000");
    EXPECT_EQ(std::string(Sat().ConsultarUltimaSessaoFiscal(4, code.data())), cancelled);
    std::string wrong = "x";
    EXPECT_EQ(Fields(Sat().ConsultarUltimaSessaoFiscal(5, wrong.data()))[1], "11001");
}

TEST_F(EmulatorTest, FreshDeviceLogStartsWithItsActivation) {
    std::string code = "12345678";
    const auto f = Fields(Sat().ExtrairLogs(1, code.data()));
    ASSERT_EQ(f.size(), 6u);
    const std::string log = DecodeBase64(f[5]);
    // The expected text joins CNPJSoftwareHouse and CNPJ from taxpayer_, in that order.
    EXPECT_NE(log.find("SAT ativado: numero de serie 900004019"), std::string::npos) << log;
    EXPECT_NE(log.find("assinatura do AC associada aos CNPJs 1122233300018161754786000127"),
              std::string::npos)
        << log;
}

TEST_F(EmulatorTest, ActivatedDeviceLogHoldsTheActivation) {
    // With AtivadoInicialmente=N the log must show the AtivarSAT call made here, with its session
    // number 1 and the CNPJ passed.
    WriteIni("AtivadoInicialmente=N");
    std::string code = "12345678", cnpj = "61754786000127";
    ASSERT_EQ(Fields(Sat().AtivarSAT(1, 1, code.data(), cnpj.data(), 35))[1], "04000");
    const std::string log = DecodeBase64(Fields(Sat().ExtrairLogs(2, code.data()))[5]);
    EXPECT_NE(log.find("AtivarSAT|1|SAT ativado para o CNPJ 61754786000127"), std::string::npos) << log;
}

TEST_F(EmulatorTest, OnlyTheConfiguredNumberOfSessionsIsKept) {
    // With two sessions kept, three ConsultarSAT calls push out session 1 while session 3 is still
    // answered.
    WriteIni("SessoesGuardadas=2");
    std::string code = "12345678";
    for (int s : {1, 2, 3}) Sat().ConsultarSAT(s);
    EXPECT_EQ(Fields(Sat().ConsultarNumeroSessao(9, code.data(), 1))[1], "11003");
    EXPECT_EQ(Fields(Sat().ConsultarNumeroSessao(9, code.data(), 3))[1], "08000");
}

TEST_F(EmulatorTest, LogsAreExtractedAsBase64) {
    // The sale's log entry starts with the command name and its session number, 31.
    Sale(SaleXml(), 31);
    std::string code = "12345678";
    const auto f = Fields(Sat().ExtrairLogs(32, code.data()));
    ASSERT_EQ(f.size(), 6u);
    EXPECT_EQ(f[1], "15000");
    const std::string log = DecodeBase64(f[5]);
    EXPECT_NE(log.find("EnviarDadosVenda|31|"), std::string::npos) << log;
}

TEST_F(EmulatorTest, ActivationBindsTheTaxpayer) {
    WriteIni("AtivadoInicialmente=N");
    EXPECT_EQ(Fields(Sale(SaleXml()))[1], "06002");
    std::string code = "12345678", cnpj = "61754786000127", other = "99000111000165";
    EXPECT_EQ(Fields(Sat().AtivarSAT(1, 1, code.data(), cnpj.data(), 35))[1], "04000");
    // Activating twice is refused. After activation, a sale whose emitter CNPJ differs from the
    // activated one gets 06010 and a message about the taxpayer.
    EXPECT_EQ(Fields(Sat().AtivarSAT(2, 1, code.data(), cnpj.data(), 35))[1], "04003");
    EXPECT_EQ(Fields(Sale(SaleXml()))[1], "06000");
    const auto f =
        Fields(Sale(Replace(SaleXml(), "<CNPJ>61754786000127</CNPJ>", "<CNPJ>" + other + "</CNPJ>")));
    EXPECT_EQ(f[1], "06010");
    EXPECT_NE(f[2].find("contribuinte"), std::string::npos) << f[2];
}

TEST_F(EmulatorTest, ActivationCodeCanBeChanged) {
    std::string code = "12345678", fresh = "abcdefgh", typo = "abcdefgX", emergency = "87654321";
    // The new code must be given twice; a mismatched confirmation gets 18099, and afterwards only
    // the new code sells. Type 2 with the other code then restores the first code.
    EXPECT_EQ(Fields(Sat().TrocarCodigoDeAtivacao(1, code.data(), 1, fresh.data(), typo.data()))[1], "18099");
    EXPECT_EQ(Fields(Sat().TrocarCodigoDeAtivacao(2, code.data(), 1, fresh.data(), fresh.data()))[1],
              "18000");
    EXPECT_EQ(Fields(Sale(SaleXml(), 3, code))[1], "06001");
    EXPECT_EQ(Fields(Sale(SaleXml(), 4, fresh))[1], "06000");
    EXPECT_EQ(Fields(Sat().TrocarCodigoDeAtivacao(5, emergency.data(), 2, code.data(), code.data()))[1],
              "18000");
    EXPECT_EQ(Fields(Sale(SaleXml(), 6, code))[1], "06000");
}

TEST_F(EmulatorTest, SimpleCommandsAnswerInTheirFamily) {
    std::string
        code = "12345678",
        cert = "MIIB...",
        net = "<config><tipoInter>ETHE</tipoInter><tipoLan>IPFIX</tipoLan><lanIP>10.0.0.9</lanIP></config>";
    EXPECT_EQ(Fields(Sat().ConsultarSAT(1))[1], "08000");
    EXPECT_EQ(Fields(Sat().ComunicarCertificadoICPBRASIL(2, code.data(), cert.data()))[1], "05000");
    EXPECT_EQ(Fields(Sat().AtualizarSoftwareSAT(3, code.data()))[1], "14000");
    // The network XML must reach the status: tipoLan shows in field 6 and lanIP in field 7.
    EXPECT_EQ(Fields(Sat().ConfigurarInterfaceDeRede(4, code.data(), net.data()))[1], "12000");
    const auto status = Fields(Status());
    EXPECT_EQ(status[6], "IPFIX");
    EXPECT_EQ(status[7], "10.0.0.9");
    std::string wrong = "0";
    EXPECT_EQ(Fields(Sat().AtualizarSoftwareSAT(5, wrong.data()))[1], "14001");
}

TEST_F(EmulatorTest, WithoutAnIniItRunsOnDefaultsInTheUserStateFolder) {
    // Without SAT_EMULADOR_INI the library keeps its state and certificate under
    // XDG_STATE_HOME/sat-emulador. The variable is cleared right after the call so the next status
    // reads don't use it.
    unsetenv("SAT_EMULADOR_INI");
    setenv("XDG_STATE_HOME", (folder_ / "xdg").c_str(), 1);
    const auto f = Fields(Status());
    unsetenv("XDG_STATE_HOME");
    ASSERT_EQ(f.size(), 28u);
    EXPECT_EQ(f[5], "900004019");
    EXPECT_TRUE(std::filesystem::exists(folder_ / "xdg" / "sat-emulador" / "estado.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder_ / "xdg" / "sat-emulador" / "emulador-certificado.pem"));
}

}  // namespace
}  // namespace satemu_test
