/*
 * Readable underlies every wait here: ReadExactly checks it before each recv, NothingMore inverts
 * it, and Accept uses it to bound the wait for a client to 5 s. Each TcpListener takes its own
 * WSAStartup reference and returns it in its destructor, so Winsock is set up while a listener
 * lives and the free functions rely on that. Accept must come before ResetPeer or ClosePeer, which
 * both close the accepted socket and mark it invalid.
 */
#pragma once
// The Windows side of TestChannels.h: a TCP listener on 127.0.0.1 through Winsock, with the same
// calls. Sockets travel as int, as on POSIX (Winsock's handles are small numbers). Reading waits
// with select and a time-out, never with sleeps.

#include <winsock2.h>
// ws2tcpip.h extends winsock2.h.
#include <ws2tcpip.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace testing_channels {

inline bool Readable(int fd, std::chrono::milliseconds timeout) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(static_cast<SOCKET>(fd), &set);
    // A negative time-out clamps to zero, so select polls without waiting; 1500 ms becomes 1 s
    // plus 500000 µs.
    const long long ms = std::max<long long>(0, timeout.count());
    timeval limit{static_cast<long>(ms / 1000), static_cast<long>((ms % 1000) * 1000)};
    // Winsock ignores select's first argument; any result above zero means this single socket is
    // readable.
    return select(0, &set, nullptr, nullptr, &limit) > 0;
}

inline std::string ReadExactly(int fd, std::size_t count,
                               std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    char buf[4096];
    while (out.size() < count) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        // Stops at the deadline or on a quiet socket and returns what came so far; callers judge
        // the result by its length.
        if (left.count() <= 0 || !Readable(fd, left)) break;
        const int n =
            recv(static_cast<SOCKET>(fd), buf, static_cast<int>(std::min(sizeof buf, count - out.size())), 0);
        // Zero means the peer closed and a negative value means an error; either one ends the
        // read.
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

inline bool NothingMore(int fd, std::chrono::milliseconds timeout = std::chrono::milliseconds(50)) {
    return !Readable(fd, timeout);
}

inline void WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const int n =
            send(static_cast<SOCKET>(fd), bytes.data() + done, static_cast<int>(bytes.size() - done), 0);
        if (n <= 0) throw std::runtime_error("send failed");
        done += static_cast<std::size_t>(n);
    }
}

class TcpListener {
  public:
    TcpListener() {
        WSADATA data{};
        // Asks for Winsock 2.2; the destructor pairs this with WSACleanup.
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("no Winsock");
        fd_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        // Port 0 lets the system choose a free port, which getsockname then reads back.
        if (fd_ == INVALID_SOCKET || bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            listen(fd_, 4) != 0)
            throw std::runtime_error("no listener");
        int len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~TcpListener() {
        if (peer_ != INVALID_SOCKET) closesocket(peer_);
        if (fd_ != INVALID_SOCKET) closesocket(fd_);
        WSACleanup();
    }
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    std::uint16_t Port() const { return port_; }

    int Accept() {
        if (!Readable(static_cast<int>(fd_), std::chrono::seconds(5)))
            throw std::runtime_error("no connection");
        // The accepted socket is kept so that the destructor, ResetPeer or ClosePeer can close it.
        peer_ = accept(fd_, nullptr, nullptr);
        return static_cast<int>(peer_);
    }

    void ResetPeer() {
        // Linger on with a zero time-out makes closesocket abort the connection, sending a reset
        // instead of an orderly close.
        linger l{1, 0};
        setsockopt(peer_, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&l), sizeof l);
        closesocket(peer_);
        peer_ = INVALID_SOCKET;
    }

    void ClosePeer() {
        closesocket(peer_);
        peer_ = INVALID_SOCKET;
    }

  private:
    SOCKET fd_ = INVALID_SOCKET;
    SOCKET peer_ = INVALID_SOCKET;
    std::uint16_t port_ = 0;
};

}  // namespace testing_channels
