#pragma once

#include <filesystem>

// Making the folders a file goes in.
namespace platform {

// Creates `folder` and every missing folder above it; an existing folder is fine. Throws
// std::filesystem::filesystem_error naming the folder when it cannot be made.
void CreateFolders(const std::filesystem::path& folder);
// The same for the folder that holds `file`.
void CreateParentFolders(const std::filesystem::path& file);

}  // namespace platform
