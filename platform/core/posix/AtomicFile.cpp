/*
 * Writes a file by filling a hidden temporary beside it and renaming that over the target, so
 * readers see either the old or the whole new content. FileDescriptor owns the temporary's
 * descriptor. Any failure after creation throws filesystem_error and removes the temporary.
 */
#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/core/WriteFault.h"

namespace platform {
namespace {

struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

[[noreturn]] void Fail(const char* what, const std::filesystem::path& path, int error) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

}  // namespace

void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     std::filesystem::perms permissions) {
    // The temporary goes in the target's folder so the rename stays on one file system; for
    // example, "/d/cfg.ini" gives "/d/.cfg.ini.XXXXXX", which mkstemp rewrites in place.
    std::string pattern = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    FileDescriptor file;
    // mkstemp makes the file readable and writable by its owner alone.
    file.fd = ::mkstemp(pattern.data());
    if (file.fd < 0) Fail("não foi possível criar o arquivo", path, errno);
    const std::filesystem::path temporary(pattern);
    try {
        // The requested mode is set before any data is written, keeping only the permission bits.
        if (::fchmod(file.fd, static_cast<mode_t>(permissions & std::filesystem::perms::mask)) != 0)
            Fail("não foi possível ajustar as permissões do arquivo", temporary, errno);
        // The test fault is raised only after the temporary exists, so the unlink below runs.
        if (const int fault = PendingWriteFault()) Fail("não foi possível gravar o arquivo", path, fault);
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t n = ::write(file.fd, bytes.data() + written, bytes.size() - written);
            if (n < 0) {
                // A write interrupted by a signal is retried, and a short write continues from the
                // bytes already written.
                if (errno == EINTR) continue;
                Fail("não foi possível gravar o arquivo", path, errno);
            }
            written += static_cast<std::size_t>(n);
        }
        // fsync comes before the rename so the new contents are on disk before the name points to
        // them.
        if (::fsync(file.fd) != 0) Fail("não foi possível gravar o arquivo", path, errno);
        const int fd = file.fd;
        // The descriptor is cleared before close so the destructor cannot close it a second time,
        // and a close failure is still reported.
        file.fd = -1;
        if (::close(fd) != 0) Fail("não foi possível gravar o arquivo", path, errno);
        if (::rename(temporary.c_str(), path.c_str()) != 0)
            Fail("não foi possível gravar o arquivo", path, errno);
    } catch (...) {
        ::unlink(temporary.c_str());
        // The original exception is passed on once the temporary is removed.
        throw;
    }
}

}  // namespace platform
