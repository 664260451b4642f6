#pragma once

#include <cstdint>

namespace platform {

// The bytes of this process's memory resident in RAM now; 0 when the system
// does not tell. For benchmarks that watch the program for growth.
std::uint64_t ResidentBytes();

}  // namespace platform
