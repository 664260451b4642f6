/*
 * Asks dladdr which loaded object holds address and returns that object's file name, or an empty
 * path when it cannot tell.
 */
#include "platform/dynlib/LibraryPath.h"

#include <dlfcn.h>

namespace platform {

std::filesystem::path LibraryPathOf(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
    return std::filesystem::path(info.dli_fname);
}

}  // namespace platform
