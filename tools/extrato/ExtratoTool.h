#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The extrato command, for technicians: prints the short, full or cancellation extrato of a CF-e
// file on a receipt printer port (ESC/POS), or writes the report form to a PDF or HTML file.
// Kept apart from main() so that tests run it with their own streams. The report form needs a
// QGuiApplication: the one running is used, else one is created for the call (on the offscreen
// platform when there is no display).

namespace extratotool {

// Arguments without the program name. Returns 0 done, 1 the receipt could not be made (file,
// document, printer or port), 2 wrong usage. Messages go to `erros`.
int Executa(const std::vector<std::string>& argumentos, std::ostream& saida, std::ostream& erros);

}  // namespace extratotool
