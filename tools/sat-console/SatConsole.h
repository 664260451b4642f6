#pragma once

#include <iosfwd>

#include "tools/sat-console/OpcoesConsole.h"

namespace satconsole {

// Runs one verb on a SAT component built for it and prints the raw answer,
// the parsed fields and what the verb produced. Returns the exit status:
// 0 success code, 1 another code, 2 an error (message on `erros`).
int Executar(const OpcoesConsole& opcoes, std::ostream& saida, std::ostream& erros);

}  // namespace satconsole
