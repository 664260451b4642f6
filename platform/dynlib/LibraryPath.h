#pragma once

#include <filesystem>

namespace platform {

// The file of the loaded library (or executable) that holds `address`, for a
// library that keeps its settings beside itself; empty when the OS cannot tell.
std::filesystem::path LibraryPathOf(const void* address);

}  // namespace platform
