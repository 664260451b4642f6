/*
 * Checks how monitor::ParseCommandLine turns argument lists into flags, a sale number for
 * --reenviar and an error text, and how monitor::AbreJanela combines a parsed line with an
 * environment lookup to decide whether the window opens. Each environment case is served by a
 * lambda over a map, so no test touches the real process environment.
 */
#include "monitor/CommandLine.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(CommandLine, OptionsOnlyAddToTheNormalRun) {
    // An empty list sets no flag and leaves error empty, which is what the normal run looks like.
    const auto none = monitor::ParseCommandLine({});
    EXPECT_FALSE(none.headless || none.once || none.help || none.version);
    EXPECT_TRUE(none.error.empty());

    const auto both = monitor::ParseCommandLine({"--headless", "--once"});
    EXPECT_TRUE(both.headless);
    EXPECT_TRUE(both.once);
}

TEST(CommandLine, AnUnknownOptionIsNamedInTheError) {
    // Only the first unknown option is reported: --bogus appears in the error, while the later
    // --other does not.
    const auto line = monitor::ParseCommandLine({"--once", "--bogus", "--other"});
    EXPECT_NE(line.error.find("--bogus"), std::string::npos);
    EXPECT_EQ(line.error.find("--other"), std::string::npos);
}

// The technician's commands: the sale number follows --reenviar, as a word of its own or after "=".
TEST(CommandLine, TheTechniciansCommandsTakeTheirSaleNumber) {
    EXPECT_TRUE(monitor::ParseCommandLine({"--pendentes"}).pendentes);
    // Each case pairs arguments with the expected reenviar value and whether an error is expected;
    // a missing or empty number leaves reenviar empty and sets error.
    const struct {
        std::vector<std::string> args;
        std::string numero;
        bool erro;
    } casos[] = {
        {{"--reenviar", "DEMO000001"}, "DEMO000001", false},
        {{"--reenviar=DEMO000002"}, "DEMO000002", false},
        {{"--reenviar"}, "", true},
        {{"--reenviar="}, "", true},
    };
    for (const auto& c : casos) {
        const auto line = monitor::ParseCommandLine(c.args);
        EXPECT_EQ(line.reenviar, c.numero) << ::testing::PrintToString(c.args);
        EXPECT_EQ(!line.error.empty(), c.erro) << ::testing::PrintToString(c.args) << line.error;
    }
    // The usage text is built for the given program name and shows the option together with its
    // argument.
    EXPECT_NE(monitor::UsageText("monitor-sat").find("--reenviar NUMERO"), std::string::npos);
}

// The window opens where a desktop can show it, unless asked for a run without one.
TEST(CommandLine, TheWindowOpensWhenADisplayIsThere) {
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> environment;
        bool window;
    };
    const Case cases[] = {
        {{}, {{"DISPLAY", ":0"}}, true},
        {{}, {{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {{}, {{"QT_QPA_PLATFORM", "offscreen"}}, true},
        {{}, {}, false},
        {{}, {{"DISPLAY", ""}}, false},
        {{"--headless"}, {{"DISPLAY", ":0"}}, false},
        {{"--once"}, {{"DISPLAY", ":0"}}, false},
        {{"--pendentes"}, {{"DISPLAY", ":0"}}, false},
        {{"--reenviar", "N1"}, {{"DISPLAY", ":0"}}, false},
    };
    for (const auto& c : cases) {
        // Behaves like getenv: a name missing from the case's map gives nullptr.
        const monitor::Ambiente ambiente = [&c](const char* nome) -> const char* {
            const auto found = c.environment.find(nome);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(monitor::AbreJanela(monitor::ParseCommandLine(c.args), ambiente), c.window)
            << ::testing::PrintToString(c.args) << " " << ::testing::PrintToString(c.environment);
    }
}

}  // namespace
