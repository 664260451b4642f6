// File-system work of the emulator's state folder: the default per-user folder, whole-file
// reads, atomic replacement, and the lock that keeps two processes from interleaving commands.
#pragma once

#include "platform/core/FileLock.h"

#include <filesystem>
#include <optional>
#include <string>

namespace satemu {

// POSIX: $XDG_STATE_HOME/sat-emulador, else $HOME/.local/state/sat-emulador, else
// /tmp/sat-emulador-<uid>. Windows: %LOCALAPPDATA%\sat-emulador, else %TEMP%\sat-emulador.
std::filesystem::path DefaultStateFolder();

// Creates the folder and its parents (owner-only for new ones); false when it cannot.
bool EnsureFolder(const std::filesystem::path& folder);

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Writes a temporary file beside the target and renames it over the target, so a reader sees
// either the old or the new content, never a half-written one. Durable writes are flushed to the
// disk before the rename (the state with the coupon counter); others may be lost in a power cut.
enum class Durability { Flushed, Cached };
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& content,
                         bool privateFile = false, Durability durability = Durability::Flushed);

// Exclusive lock on a lock file; released by the destructor (or by the system when the process
// dies).
class StateLock {
  public:
    // Waits up to timeoutMs; Locked() is false when another process held it for that long.
    StateLock(const std::filesystem::path& lockFile, int timeoutMs);
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;
    bool Locked() const { return locked_; }

  private:
    platform::FileLock lock_;
    bool locked_ = false;
};

}  // namespace satemu
