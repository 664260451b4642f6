#include <windows.h>

#include <cstdlib>

namespace platform::detail {

[[noreturn]] void MataEsteProcesso() {
    ::TerminateProcess(::GetCurrentProcess(), 137);
    std::_Exit(137);
}

}  // namespace platform::detail
