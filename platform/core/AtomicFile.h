#pragma once

#include <filesystem>
#include <string_view>

// Files that a reader in another program must see whole or not at all.
namespace platform {

// Writes `bytes` to a new file in the folder of `path`, flushes it to disk and
// renames it over `path`, so a reader finds either the old file, no file or
// the new one complete, never part of it. The temporary file is removed when
// any step fails. Throws std::filesystem::filesystem_error naming the path.
void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

}  // namespace platform
