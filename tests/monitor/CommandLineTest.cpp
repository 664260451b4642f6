#include "monitor/CommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, OptionsOnlyAddToTheNormalRun) {
    const auto none = monitor::ParseCommandLine({});
    EXPECT_FALSE(none.headless || none.once || none.help || none.version);
    EXPECT_TRUE(none.error.empty());

    const auto both = monitor::ParseCommandLine({"--headless", "--once"});
    EXPECT_TRUE(both.headless);
    EXPECT_TRUE(both.once);
}

TEST(CommandLine, AnUnknownOptionIsNamedInTheError) {
    const auto line = monitor::ParseCommandLine({"--once", "--bogus", "--other"});
    EXPECT_NE(line.error.find("--bogus"), std::string::npos);
    EXPECT_EQ(line.error.find("--other"), std::string::npos);
}

}  // namespace
