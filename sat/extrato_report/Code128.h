#pragma once
// Code 128 symbols drawn by the report receipt. The data is encoded with code set C for runs of
// digit pairs and code set B for the rest; the result is the row of modules (true = bar) from the
// start character to the stop pattern, without quiet zones.

#include <string>
#include <string_view>
#include <vector>

namespace sat::relatorio {

// Symbol values: start, data, checksum (the stop is not included). Throws std::invalid_argument
// for characters outside code set B (ASCII 32-127) that are not digits.
std::vector<int> SimbolosCode128(std::string_view dados);

// Modules of the whole symbol, stop pattern included.
std::vector<bool> ModulosCode128(std::string_view dados);

}  // namespace sat::relatorio
