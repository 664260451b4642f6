#include "platform/core/ResidentMemory.h"

#include <unistd.h>

#include <fstream>

namespace platform {

std::uint64_t ResidentBytes() {
    // Linux: the second field of statm is the resident size in pages.
    std::ifstream statm("/proc/self/statm");
    std::uint64_t total = 0;
    std::uint64_t resident = 0;
    if (!(statm >> total >> resident)) return 0;
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? resident * static_cast<std::uint64_t>(page) : 0;
}

}  // namespace platform
