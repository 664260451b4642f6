#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

// Folder listings with the matching rules of the Windows programs that share
// the folders: extensions compare without regard to case.
namespace platform {

// The regular files of `dir` whose extension is `ext` ("txt" or ".txt"; any
// case), sorted by file name without regard to case, as a Windows listing
// returns them. A missing folder gives an empty list; a folder that cannot be
// read throws std::filesystem::filesystem_error.
std::vector<std::filesystem::path> ListFilesWithExtension(const std::filesystem::path& dir,
                                                          std::string_view ext);

}  // namespace platform
