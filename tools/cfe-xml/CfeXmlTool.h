#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The cfe-xml command: reads a CF-e (an authorised coupon or an application
// XML) or a cancellation with the system's reader and writes it again with its
// writer. Kept apart from main() so that tests run it with their own streams.

namespace cfexml {

// Runs the command with its arguments (without the program name). Writes the
// XML to `saida`, messages to `erros`; returns the exit code: 0 done,
// 1 the file could not be read or converted, 2 wrong usage.
int Executa(const std::vector<std::string>& argumentos, std::ostream& saida, std::ostream& erros);

}  // namespace cfexml
