#include "platform/core/ResidentMemory.h"

#include <windows.h>
// psapi.h needs the types of windows.h first.
#include <psapi.h>

namespace platform {

std::uint64_t ResidentBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return counters.WorkingSetSize;
}

}  // namespace platform
