// The state folder's POSIX side: the per-user folder, owner-only folders, atomic replacement with
// or without a flush.
#include "tools/sat-emulator/StateFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>

namespace satemu {

// Only absolute values are used, so an empty or relative XDG_STATE_HOME or HOME falls through. The
// /tmp fallback carries the user id so that different users get different folders.
std::filesystem::path DefaultStateFolder() {
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "sat-emulador";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::filesystem::path(home) / ".local" / "state" / "sat-emulador";
    return std::filesystem::path("/tmp") / ("sat-emulador-" + std::to_string(getuid()));
}

bool EnsureFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    std::filesystem::path partial;
    // Creates one path component at a time so that each new level gets mode 0700, less the umask.
    // EEXIST is tolerated when another process creates the same level meanwhile. A component that
    // exists but is not a folder makes the final check fail.
    for (const auto& part : folder) {
        partial /= part;
        if (std::filesystem::is_directory(partial, ec)) continue;
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return std::filesystem::is_directory(folder, ec);
}

bool WriteFileAtomically(const std::filesystem::path& path, const std::string& content, bool privateFile,
                         Durability durability) {
    std::random_device rd;
    // The process id and a random number keep two writers from sharing one temporary file.
    const std::filesystem::path temp =
        path.string() + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(rd());
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, privateFile ? 0600 : 0644);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    // write may store fewer bytes than asked, so it loops on the rest, and an EINTR is retried.
    while (done < content.size()) {
        const ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (durability == Durability::Flushed) ok = ok && fsync(fd) == 0;
    // close runs even after a failed write, and a failed close also fails the whole write.
    ok = close(fd) == 0 && ok;
    // The temporary file sits beside the target on the same file system, so rename replaces the
    // target in one step. On any failure the temporary file is removed and the target stays as it
    // was.
    if (ok) ok = rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}

}  // namespace satemu
