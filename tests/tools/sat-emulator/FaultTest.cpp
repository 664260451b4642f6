#include "tests/tools/sat-emulator/EmulatorHarness.h"

#include <csignal>
#include <fstream>

namespace satemu_test {
namespace {

TEST_F(EmulatorTest, ForcedCodeAnswersEveryCallOfTheListedFunctions) {
    WriteIni("[FALHAS]\nCodigoRetorno=6098\nFuncoes=EnviarDadosVenda");
    for (int session : {1, 2}) {
        const auto f = Fields(Sale(SaleXml(), session));
        ASSERT_EQ(f.size(), 5u);
        EXPECT_EQ(f[0], std::to_string(session));
        EXPECT_EQ(f[1], "06098");
    }
    EXPECT_EQ(Fields(Sat().ConsultarSAT(3))[1], "08000");
}

TEST_F(EmulatorTest, ForcedCodeForTheNextCallIsUsedOnce) {
    WriteIni("[FALHAS]\nCodigoRetornoProximo=06099");
    EXPECT_EQ(Fields(Sale(SaleXml()))[1], "06099");
    EXPECT_EQ(ReadFile(ini_).find("CodigoRetornoProximo"), std::string::npos);
    EXPECT_EQ(Fields(Sale(SaleXml()))[1], "06000");
}

TEST_F(EmulatorTest, GarbageAnswerHasNoFields) {
    WriteIni("[FALHAS]\nRespostaLixo=S");
    const std::string answer = Sale(SaleXml());
    EXPECT_FALSE(answer.empty());
    EXPECT_EQ(answer.find('|'), std::string::npos);
}

TEST_F(EmulatorTest, DelayHoldsTheCallThenStillAnswers) {
    // The emulator logs the time it really waited; nothing here is timed by the test.
    WriteIni("[FALHAS]\nAtrasoMs=40\nFuncoes=EnviarDadosVenda");
    EXPECT_EQ(Fields(Sale(SaleXml()))[1], "06000");
    EXPECT_EQ(Fields(Sat().ConsultarSAT(7))[1], "08000");  // not a listed function: no delay

    const std::string log = ReadFile(folder_ / "estado" / "emulador.log");
    const std::string mark = "|atraso simulado de 40 ms (";
    const auto at = log.find(mark);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find(mark, at + 1), std::string::npos) << log;
    const auto lineStart = log.rfind('\n', at);
    EXPECT_NE(log.substr(lineStart + 1, at - lineStart - 1).find("|EnviarDadosVenda|"), std::string::npos)
        << log;
    EXPECT_GE(std::stoi(log.substr(at + mark.size())), 40) << log;
}

TEST_F(EmulatorTest, CrashAbortsTheHost) {
    WriteIni("[FALHAS]\nAbortar=S");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Sale(SaleXml()), "");
}

// The host killed once, before the device records the sale or after it recorded it and before the
// answer comes back; the setting is gone for the restarted host. (A forked child shares this
// test's state folder, so what the device kept can be read after it died.)
TEST_F(EmulatorTest, KillNextEndsTheHostOnceBeforeOrAfterTheDeviceRecordedTheSale) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "fast");
    struct Case {
        const char* when;
        int session;
        bool recorded;
    };
    for (const Case c : {Case{"ENTRADA", 3101, false}, Case{"APOS_GRAVAR", 3102, true}}) {
        SCOPED_TRACE(c.when);
        WriteIni(std::string("[FALHAS]\nMatarProximo=") + c.when + "\nFuncoes=EnviarDadosVenda");
        EXPECT_EXIT(Sale(SaleXml(), c.session), ::testing::KilledBySignal(SIGKILL), "");
        EXPECT_EQ(ReadFile(ini_).find("MatarProximo"), std::string::npos);
        const auto kept =
            Fields(Sat().ConsultarNumeroSessao(c.session + 1000, const_cast<char*>("12345678"), c.session));
        ASSERT_GE(kept.size(), 2u);
        EXPECT_EQ(kept[1], c.recorded ? "06000" : "11003");
        EXPECT_NE(ReadFile(folder_ / "estado" / "emulador.log").find("encerrado (SIGKILL)"),
                  std::string::npos);
    }
    // The restarted host sells normally.
    EXPECT_EQ(Fields(Sale(SaleXml(), 3103))[1], "06000");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(EmulatorTest, EmuladorSectionAndUnderscoredKeysAreAccepted) {
    std::ofstream(ini_, std::ios::trunc)
        << "[EMULADOR]\nARQUIVO_ESTADO=" << (folder_ / "outro" / "estado.txt").string()
        << "\nNUMERO_SERIE=900000001\n";
    const auto f = Fields(Status());
    ASSERT_EQ(f.size(), 28u);
    EXPECT_EQ(f[5], "900000001");
    EXPECT_TRUE(std::filesystem::exists(folder_ / "outro" / "estado.txt"));
}

TEST_F(EmulatorTest, BadSettingsAreIgnoredAndLogged) {
    WriteIni("NumeroSerie=12\n[FALHAS]\nCodigoRetorno=abc");
    EXPECT_EQ(Fields(Sale(SaleXml()))[1], "06000");
    const std::string log = ReadFile(folder_ / "estado" / "emulador.log");
    EXPECT_NE(log.find("NumeroSerie=12 ignorado"), std::string::npos) << log;
    EXPECT_NE(log.find("CodigoRetorno=abc ignorado"), std::string::npos) << log;
}

}  // namespace
}  // namespace satemu_test
