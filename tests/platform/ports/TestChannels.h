#pragma once
// Test-side ends of real channels: the master of a pseudo-terminal pair and a TCP listener on
// 127.0.0.1. Reading waits with poll and a time-out, never with sleeps. Windows has the listener
// alone (TestChannelsWindows.h).

#ifdef _WIN32
#include "tests/platform/ports/TestChannelsWindows.h"
#else
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace testing_channels {

// Reads until `count` bytes came or the time ran out; returns what came.
inline std::string ReadExactly(int fd, std::size_t count,
                               std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    char buf[4096];
    while (out.size() < count) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        ssize_t n = ::read(fd, buf, std::min(sizeof buf, count - out.size()));
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

// True when nothing more arrives within `timeout` (a quiet line).
inline bool NothingMore(int fd, std::chrono::milliseconds timeout = std::chrono::milliseconds(50)) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, static_cast<int>(timeout.count())) == 0;
}

inline void WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) throw std::runtime_error("write failed");
        done += static_cast<std::size_t>(n);
    }
}

class PseudoTerminal {
  public:
    PseudoTerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            throw std::runtime_error("no pseudo-terminal");
        char name[128];
        if (::ptsname_r(master_, name, sizeof name) != 0) throw std::runtime_error("ptsname");
        slave_ = name;
        // Keep one slave descriptor open so the master never sees a hang-up between openings.
        keepOpen_ = ::open(name, O_RDWR | O_NOCTTY);
    }
    ~PseudoTerminal() {
        if (keepOpen_ >= 0) ::close(keepOpen_);
        if (master_ >= 0) ::close(master_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int Master() const { return master_; }
    const std::string& SlavePath() const { return slave_; }

  private:
    int master_ = -1;
    int keepOpen_ = -1;
    std::string slave_;
};

class TcpListener {
  public:
    TcpListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 4) != 0)
            throw std::runtime_error("no listener");
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~TcpListener() {
        if (peer_ >= 0) ::close(peer_);
        if (fd_ >= 0) ::close(fd_);
    }
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    std::uint16_t Port() const { return port_; }

    // Accepts the pending connection (waits at most 5 s); returns its descriptor, owned here.
    int Accept() {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) throw std::runtime_error("no connection");
        peer_ = ::accept(fd_, nullptr, nullptr);
        return peer_;
    }

    // Whether a connection waits to be accepted (its client's connect has completed).
    bool Waiting() const {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }

    // Closes the accepted connection with a reset, as a printer that drops the line.
    void ResetPeer() {
        linger l{1, 0};
        ::setsockopt(peer_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        ::close(peer_);
        peer_ = -1;
    }

    // Closes the accepted connection in order, as a printer that ends an idle line.
    void ClosePeer() {
        ::close(peer_);
        peer_ = -1;
    }

  private:
    int fd_ = -1;
    int peer_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace testing_channels
#endif
