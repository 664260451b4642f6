#include "platform/ports/TcpPort.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "platform/ports/PortError.h"
#include "platform/ports/posix/UniqueFd.h"

namespace platform {
namespace {

struct AddrInfoFree {
    void operator()(addrinfo* a) const noexcept { ::freeaddrinfo(a); }
};

// Connects one address within the time-out; an invalid fd with `err` set when it fails.
posix::UniqueFd ConnectOne(const addrinfo& ai, std::chrono::milliseconds timeout, const std::string& name,
                           int& err) {
    posix::UniqueFd fd(::socket(ai.ai_family, ai.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai.ai_protocol));
    if (!fd.Valid()) {
        err = errno;
        return {};
    }
    if (::connect(fd.Get(), ai.ai_addr, ai.ai_addrlen) != 0) {
        if (errno != EINPROGRESS) {
            err = errno;
            return {};
        }
        if (!posix::WaitReady(fd.Get(), posix::WaitFor::Write, timeout, name)) {
            err = ETIMEDOUT;
            return {};
        }
        int soError = 0;
        socklen_t len = sizeof soError;
        if (::getsockopt(fd.Get(), SOL_SOCKET, SO_ERROR, &soError, &len) != 0) soError = errno;
        if (soError != 0) {
            err = soError;
            return {};
        }
    }
    int one = 1;
    ::setsockopt(fd.Get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// Whether the printer ended the connection (it closed it, was switched off and
// reset it, or dropped an idle line). Bytes it sent before are still there to
// read, so the line counts as open until they are read.
bool PeerGone(int fd) {
    pollfd p{fd, POLLIN | POLLRDHUP, 0};
    if (::poll(&p, 1, 0) <= 0 || p.revents == 0) return false;
    char c = 0;
    const ssize_t n = ::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n > 0) return false;
    return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

}  // namespace

struct TcpPort::Impl {
    posix::UniqueFd fd;
};

TcpPort::TcpPort(std::string name, std::string host, std::uint16_t port,
                 std::chrono::milliseconds connectTimeout)
    : name_(std::move(name)),
      host_(std::move(host)),
      port_(port),
      connectTimeout_(connectTimeout),
      impl_(std::make_unique<Impl>()) {}

TcpPort::~TcpPort() = default;

void TcpPort::Open() {
    if (IsOpen()) return;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* raw = nullptr;
    const std::string service = std::to_string(port_);
    int rc = ::getaddrinfo(host_.c_str(), service.c_str(), &hints, &raw);
    if (rc != 0)
        throw PortError("Erro ao localizar o endereço da porta " + name_ + ": " + ::gai_strerror(rc));
    std::unique_ptr<addrinfo, AddrInfoFree> list(raw);
    int err = 0;
    for (const addrinfo* ai = list.get(); ai != nullptr; ai = ai->ai_next) {
        posix::UniqueFd fd = ConnectOne(*ai, connectTimeout_, name_, err);
        if (fd.Valid()) {
            impl_->fd = std::move(fd);
            return;
        }
    }
    throw PortError("Erro ao conectar à porta " + name_ + " (" + host_ + ":" + service +
                    "): " + posix::ErrnoText(err));
}

void TcpPort::Close() noexcept {
    impl_->fd.Reset();
}

bool TcpPort::IsOpen() const {
    // A line the printer ended is not open: the next opening connects again,
    // so a printer that was switched off and on prints the next receipt.
    return impl_->fd.Valid() && !PeerGone(impl_->fd.Get());
}

std::size_t TcpPort::Write(std::string_view bytes, std::chrono::milliseconds timeout) {
    if (!IsOpen()) throw PortError("Porta fechada: " + name_);
    return posix::WriteFd(impl_->fd.Get(), bytes, timeout, name_, true);
}

std::string TcpPort::Read(std::size_t maxBytes, std::chrono::milliseconds timeout) {
    if (!IsOpen()) throw PortError("Porta fechada: " + name_);
    return posix::ReadFd(impl_->fd.Get(), maxBytes, timeout, name_, true);
}

}  // namespace platform
