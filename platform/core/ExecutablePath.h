#pragma once

#include <filesystem>

// Where the running program's file lives; the monitor finds its settings
// files and working folders beside it.
namespace platform {

// The program's own file, symbolic links resolved. Throws std::runtime_error
// when the system does not tell.
std::filesystem::path ExecutablePath();

// The folder of ExecutablePath().
std::filesystem::path ExecutableDirectory();

}  // namespace platform
