#pragma once

#include <functional>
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
    bool pendentes = false;  // --pendentes: list this terminal's sales that wait, and end
    std::string reenviar;    // --reenviar NUMERO: send that refused sale again, and end
    std::string reimprimir;  // --reimprimir NUMERO: the sale number whose receipt is printed again
    std::string error;       // not empty: an unknown option, named here
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText(const std::string& program);

// Reads one variable of the environment; nullptr when it is not set.
using Ambiente = std::function<const char*(const char*)>;

// Whether the run opens the window: by default when there is a desktop to show it on (DISPLAY or
// WAYLAND_DISPLAY, or Qt told which platform to use through QT_QPA_PLATFORM); --headless and
// --once never do.
bool AbreJanela(const CommandLine& line, const Ambiente& ambiente);

}  // namespace monitor
