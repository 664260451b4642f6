#include "platform/core/ResidentMemory.h"

#include <psapi.h>
#include <windows.h>

namespace platform {

std::uint64_t ResidentBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return counters.WorkingSetSize;
}

}  // namespace platform
