// The state folder's Windows side, through the standard library and platform/: the per-user
// folder, new folders, atomic replacement. Every write is flushed there (platform::WriteFileAtomic
// always writes through), so Durability::Cached costs as much as Flushed.
#include "tools/sat-emulator/StateFolder.h"

#include "platform/core/AtomicFile.h"

#include <cstdlib>

namespace satemu {

std::filesystem::path DefaultStateFolder() {
    for (const char* variable : {"LOCALAPPDATA", "TEMP"})
        if (const char* value = std::getenv(variable); value && *value)
            return std::filesystem::path(value) / "sat-emulador";
    return std::filesystem::temp_directory_path() / "sat-emulador";
}

bool EnsureFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}

bool WriteFileAtomically(const std::filesystem::path& path, const std::string& content, bool privateFile,
                         Durability) {
    try {
        platform::WriteFileAtomic(path, content,
                                  privateFile ? platform::kOwnerOnlyFile : platform::kSharedFile);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace satemu
