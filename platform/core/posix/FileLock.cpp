/*
 * Takes an exclusive, non-blocking flock on a file, creating it with owner-only mode if needed. A
 * file that cannot be opened leaves no handle, and TryLock then returns false.
 */
#include "platform/core/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

FileLock::FileLock(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) handle_ = fd;
}

FileLock::~FileLock() {
    if (Opened()) ::close(static_cast<int>(handle_));  // closing the descriptor releases the lock
}

bool FileLock::TryLock() {
    if (!Opened()) return false;
    int result;
    do {
        result = ::flock(static_cast<int>(handle_), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

}  // namespace platform
