/*
 * Keeps the port's file descriptor in Impl. Open deletes the file first in Truncate mode and then
 * opens it for appending. Write hands the descriptor to WriteFd with the caller's time-out, and
 * Close resets it.
 */
#include "platform/ports/FilePort.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/ports/PortError.h"
#include "platform/ports/posix/UniqueFd.h"

namespace platform {

struct FilePort::Impl {
    posix::UniqueFd fd;
};

FilePort::FilePort(std::string name, std::string path, Mode mode)
    : name_(std::move(name)), path_(std::move(path)), mode_(mode), impl_(std::make_unique<Impl>()) {}

// Defined here, where Impl is complete, because unique_ptr has to destroy it.
FilePort::~FilePort() = default;

void FilePort::Open() {
    // Returning early also skips the deletion, so opening an already open Truncate port keeps what
    // was written.
    if (IsOpen()) return;
    if (mode_ == Mode::Truncate && ::unlink(path_.c_str()) != 0 && errno != ENOENT)
        throw PortError("Erro ao apagar o arquivo da porta " + name_ + ": " + posix::ErrnoText(errno));
    // O_NONBLOCK keeps opening a device from blocking, and 0644 is the mode of a newly created
    // file before the umask applies.
    posix::UniqueFd fd(::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644));
    if (!fd.Valid()) throw PortError("Erro ao abrir a porta " + name_ + ": " + posix::ErrnoText(errno));
    impl_->fd = std::move(fd);
}

void FilePort::Close() noexcept {
    impl_->fd.Reset();
}

bool FilePort::IsOpen() const {
    return impl_->fd.Valid();
}

std::size_t FilePort::Write(std::string_view bytes, std::chrono::milliseconds timeout) {
    if (!IsOpen()) throw PortError("Porta fechada: " + name_);
    return posix::WriteFd(impl_->fd.Get(), bytes, timeout, name_, false);
}

std::string FilePort::Read(std::size_t, std::chrono::milliseconds) {
    throw PortError("A porta " + name_ + " não permite leitura");
}

}  // namespace platform
