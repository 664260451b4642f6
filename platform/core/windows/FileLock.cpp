/*
 * Holds an exclusive, non-waiting lock on the first byte of a file that is opened or created on
 * construction. The lock lasts until the destructor closes the handle.
 */
#include "platform/core/FileLock.h"

#include <windows.h>

namespace platform {

FileLock::FileLock(const std::filesystem::path& file) {
    // OPEN_ALWAYS creates the file when it is absent. The share flags let other processes open it
    // too, so only the byte lock keeps them apart.
    const HANDLE h = ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) handle_ = reinterpret_cast<std::intptr_t>(h);
}

FileLock::~FileLock() {
    if (Opened()) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));  // closing the handle releases the lock
}

bool FileLock::TryLock() {
    if (!Opened()) return false;
    OVERLAPPED at{};
    // Locks one byte at offset 0. FAIL_IMMEDIATELY makes the call return false at once when
    // another handle holds that byte, instead of waiting.
    return ::LockFileEx(reinterpret_cast<HANDLE>(handle_),
                        LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
}

}  // namespace platform
