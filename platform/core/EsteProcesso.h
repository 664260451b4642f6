#pragma once
// Who this process is, as another program on the network would name it: the
// machine's name and the process number. For the marks one process leaves in
// a shared database so that another can say who holds what.

#include <string>

namespace platform {

// The machine's network name; "" when the system does not tell.
std::string NomeDaMaquina();
// This process's number.
long NumeroDoProcesso();

}  // namespace platform
