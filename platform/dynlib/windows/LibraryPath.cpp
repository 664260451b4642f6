/*
 * Finds the module that contains address without adding a reference to it, then reads that
 * module's file name into a buffer of 32768 wide characters; a failed lookup, or a name that fills
 * the whole buffer, gives an empty path.
 */
#include "platform/dynlib/LibraryPath.h"

#include <windows.h>

#include <string>

namespace platform {

std::filesystem::path LibraryPathOf(const void* address) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            static_cast<LPCWSTR>(address), &module))
        return {};
    std::wstring nome(32768, L'\0');
    const DWORD n = GetModuleFileNameW(module, nome.data(), static_cast<DWORD>(nome.size()));
    if (n == 0 || n >= nome.size()) return {};
    nome.resize(n);
    return std::filesystem::path(nome);
}

}  // namespace platform
