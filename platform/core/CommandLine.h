#pragma once

#include <string>
#include <vector>

// The program's command line as UTF-8 text, whatever the system hands to main.
namespace platform {

// The arguments after the program's name. On Windows they are read again from the wide-character
// command line (main's argv is in the ANSI code page there, and a path with a character outside it
// would be lost); elsewhere argv is taken as given.
std::vector<std::string> Arguments(int argc, char** argv);

}  // namespace platform
