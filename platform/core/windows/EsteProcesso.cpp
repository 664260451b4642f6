/*
 * Returns the machine's name through the ANSI call, or empty when that call fails, and the current
 * process's number.
 */
#include "platform/core/EsteProcesso.h"

#include <windows.h>

namespace platform {

std::string NomeDaMaquina() {
    char nome[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD tamanho = sizeof nome;
    if (!::GetComputerNameA(nome, &tamanho)) return {};
    // After a successful call, tamanho holds the count of characters written, without the
    // terminator.
    return std::string(nome, tamanho);
}

long NumeroDoProcesso() {
    return static_cast<long>(::GetCurrentProcessId());
}

}  // namespace platform
