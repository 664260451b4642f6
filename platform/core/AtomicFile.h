#pragma once

#include <filesystem>
#include <string_view>

// Files that a reader in another program must see whole or not at all.
namespace platform {

// Read and write for the owner, read for everyone else: files another program (the front end,
// maybe under another user) must read.
inline constexpr std::filesystem::perms kSharedFile =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
    std::filesystem::perms::group_read | std::filesystem::perms::others_read;
// Read and write for the owner only: files that hold a secret (config.ini holds a password).
inline constexpr std::filesystem::perms kOwnerOnlyFile =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// Writes `bytes` to a new file in the folder of `path`, flushes it to disk and renames it over
// `path`, so a reader finds either the old file, no file or the new one complete, never part of
// it. The new file gets `permissions` while it is still empty and readable by its owner alone, so
// a secret is never open to others, not even for a moment. The temporary file is removed when any
// step fails. Throws std::filesystem::filesystem_error naming the path.
void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     std::filesystem::perms permissions = kSharedFile);

}  // namespace platform
