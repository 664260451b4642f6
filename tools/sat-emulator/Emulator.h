// Runs one command of the emulated device: reads the settings, takes the state lock, applies the
// configured faults, loads the state, runs the command, keeps its answer for session look-ups,
// saves the state and the log, and leaves the answer in a per-thread buffer that stays valid
// until the same thread calls again.
#pragma once

#include "tools/sat-emulator/CallContext.h"

#include <functional>
#include <string>

namespace satemu {

using Command = std::function<std::string(CallContext&)>;

// function: the ER SAT name; family: its two-digit code prefix ("06" for EnviarDadosVenda).
const char* Run(const char* function, const char* family, int session, const Command& command);

}  // namespace satemu
