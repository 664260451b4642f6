#include "platform/core/ExecutablePath.h"

#include <windows.h>

#include <stdexcept>
#include <string>

#include "platform/core/windows/WideText.h"

namespace platform {

std::filesystem::path ExecutablePath() {
    // The buffer grows until the whole path fits: a folder with a long name is no failure.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            throw std::runtime_error(
                "não foi possível localizar o executável do programa (GetModuleFileNameW): " +
                windows::ErrorText(GetLastError()));
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            return std::filesystem::path(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::filesystem::path ExecutableDirectory() {
    return ExecutablePath().parent_path();
}

}  // namespace platform
