/*
 * Copies argv[1] onward into strings, or returns none when argc is 1 or less.
 */
#include "platform/core/CommandLine.h"

namespace platform {

std::vector<std::string> Arguments(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

}  // namespace platform
