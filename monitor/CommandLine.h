#pragma once

#include <string>
#include <vector>

namespace monitor {

// What the command line asks for. Defaults follow the shop's normal run;
// options only add.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool once = false;
    std::string error;  // not empty: an unknown option, named here
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText(const std::string& program);

}  // namespace monitor
