/*
 * Finds the running executable through the Linux /proc/self/exe link and throws runtime_error when
 * the link cannot be read. ExecutableDirectory is that path's parent folder.
 */
#include "platform/core/ExecutablePath.h"

#include <stdexcept>
#include <system_error>

namespace platform {

std::filesystem::path ExecutablePath() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        throw std::runtime_error("não foi possível localizar o executável do programa (/proc/self/exe): " +
                                 error.message());
    }
    return path;
}

std::filesystem::path ExecutableDirectory() {
    return ExecutablePath().parent_path();
}

}  // namespace platform
