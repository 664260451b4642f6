#pragma once
// An exclusive lock on a lock file, between processes: held from TryLock() until the object goes,
// released by the system when the process dies. Advisory on POSIX (flock), a byte-range lock on
// Windows (LockFileEx).

#include <cstdint>
#include <filesystem>

namespace platform {

class FileLock {
  public:
    // Opens the file, creating it (owner-only) when missing; Opened() is false when it cannot.
    explicit FileLock(const std::filesystem::path& file);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Opened() const { return handle_ != kNone; }
    // True when this object holds the lock now; false at once when another holds it.
    bool TryLock();

  private:
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t handle_ = kNone;
};

}  // namespace platform
