/*
 * Implements the descriptor owner's move and close steps, plus the poll-based wait, write and read
 * helpers that the POSIX ports share. WriteFd and ReadFd each first wait with WaitReady for up to
 * their timeout. They then make one system call, retrying only on EINTR. A time-out or EAGAIN
 * gives 0 bytes or an empty string. Any other error becomes a PortError that carries the port's
 * name and the errno text.
 */
#include "platform/ports/posix/UniqueFd.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/ports/PortError.h"

namespace platform::posix {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    // Release empties `other` before Reset closes this object's old descriptor, so each descriptor
    // ends up with exactly one owner.
    if (this != &other) Reset(other.Release());
    return *this;
}

int UniqueFd::Release() noexcept {
    int fd = fd_;
    fd_ = -1;
    return fd;
}

void UniqueFd::Reset(int fd) noexcept {
    // A negative value means empty, so Reset() with the default -1 closes any held descriptor and
    // leaves the object empty.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

std::string ErrnoText(int err) {
    char buf[256];
    // The returned pointer may point into buf or to a static message, so the text is copied into
    // the string before buf goes out of scope.
    return std::string(strerror_r(err, buf, sizeof buf));
}

bool WaitReady(int fd, WaitFor what, std::chrono::milliseconds timeout, const std::string& portName) {
    pollfd p{};
    p.fd = fd;
    p.events = what == WaitFor::Read ? POLLIN : POLLOUT;
    // The deadline is fixed once, so a retry after EINTR waits only for what is left of timeout,
    // not for the full span again.
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        // A deadline already past polls with 0, which checks without blocking. For example, a 500
        // ms timeout with 120 ms already spent polls for 380 ms.
        int ms = left.count() < 0 ? 0 : static_cast<int>(left.count());
        int r = ::poll(&p, 1, ms);
        if (r > 0) return true;  // ready, or an error condition the next call reports
        if (r == 0) return false;
        if (errno != EINTR) throw PortError("Erro ao aguardar a porta " + portName + ": " + ErrnoText(errno));
    }
}

std::size_t WriteFd(int fd, std::string_view bytes, std::chrono::milliseconds timeout,
                    const std::string& portName, bool useSend) {
    if (bytes.empty()) return 0;
    if (!WaitReady(fd, WaitFor::Write, timeout, portName)) return 0;
    for (;;) {
        ssize_t n = useSend ? ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                            : ::write(fd, bytes.data(), bytes.size());
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EINTR) continue;
        // EAGAIN after a ready poll, for example when the buffer filled up in the meantime, counts
        // as a time-out: 0 bytes taken.
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        throw PortError("Erro ao escrever na porta " + portName + ": " + ErrnoText(errno));
    }
}

std::string ReadFd(int fd, std::size_t maxBytes, std::chrono::milliseconds timeout,
                   const std::string& portName, bool zeroIsEnd) {
    if (maxBytes == 0 || !WaitReady(fd, WaitFor::Read, timeout, portName)) return {};
    std::string buf(maxBytes, '\0');
    for (;;) {
        ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n > 0) {
            buf.resize(static_cast<std::size_t>(n));
            return buf;
        }
        // With zeroIsEnd false, a zero-byte read is treated like nothing arriving within the
        // timeout.
        if (n == 0 && !zeroIsEnd) return {};
        if (n == 0) throw PortError("A porta " + portName + " foi fechada pelo outro lado");
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return {};
        throw PortError("Erro ao ler da porta " + portName + ": " + ErrnoText(errno));
    }
}

}  // namespace platform::posix
