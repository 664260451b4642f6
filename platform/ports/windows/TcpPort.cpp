/*
 * Connects to a TCP printer on Windows and moves bytes over the socket. Open resolves host and
 * port, tries each address in turn with a non-blocking connect bounded by the connect time-out,
 * and keeps the first socket that connects. Write and Read each wait with select for up to their
 * timeout, then make one send or recv of at most 1 MiB. IsOpen also peeks for a closed peer, so a
 * connection the other side ended counts as closed. Impl declares the Winsock start before the
 * socket, so the socket is closed before Winsock is cleaned up.
 */
#include "platform/ports/TcpPort.h"

#include <winsock2.h>
// ws2tcpip.h extends winsock2.h.
#include <ws2tcpip.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/core/windows/WideText.h"
#include "platform/ports/PortError.h"

namespace platform {
namespace {

std::string SocketError(int code) {
    // Both Winsock error codes and getaddrinfo codes are turned into text by the same system error
    // lookup.
    return windows::ErrorText(static_cast<DWORD>(code));
}

// Winsock is started for as long as a port object lives; the system counts the starts.
class WinsockUse {
  public:
    WinsockUse() {
        WSADATA data{};
        // A failed start is remembered rather than thrown. Open checks Started and reports the
        // failure, and cleanup runs only for a start that succeeded.
        started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    ~WinsockUse() {
        if (started_) WSACleanup();
    }
    WinsockUse(const WinsockUse&) = delete;
    WinsockUse& operator=(const WinsockUse&) = delete;
    bool Started() const { return started_; }

  private:
    bool started_ = false;
};

class UniqueSocket {
  public:
    UniqueSocket() = default;
    explicit UniqueSocket(SOCKET s) : socket_(s) {}
    ~UniqueSocket() { Reset(); }
    UniqueSocket(UniqueSocket&& other) noexcept : socket_(std::exchange(other.socket_, INVALID_SOCKET)) {}
    UniqueSocket& operator=(UniqueSocket&& other) noexcept {
        if (this != &other) {
            // The socket this object already holds is closed before it takes over other's, so no
            // socket is leaked.
            Reset();
            socket_ = std::exchange(other.socket_, INVALID_SOCKET);
        }
        return *this;
    }
    bool Valid() const { return socket_ != INVALID_SOCKET; }
    SOCKET Get() const { return socket_; }
    void Reset() noexcept {
        if (Valid()) closesocket(socket_);
        socket_ = INVALID_SOCKET;
    }

  private:
    SOCKET socket_ = INVALID_SOCKET;
};

struct AddrInfoFree {
    void operator()(addrinfo* a) const noexcept { freeaddrinfo(a); }
};

enum class Ready { Read, Write };

// Waits up to `timeout` for the socket; false when the time ran out.
bool WaitReady(SOCKET s, Ready what, std::chrono::milliseconds timeout, const std::string& name) {
    // The same socket is also watched in the except set, where Winsock reports a failed
    // non-blocking connect. A refused connection therefore ends the wait early instead of running
    // to the time-out.
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    fd_set failed;
    FD_ZERO(&failed);
    FD_SET(s, &failed);
    // A negative timeout becomes 0, a check without blocking. For example, 1500 ms becomes 1 s
    // plus 500000 µs.
    const long long ms = timeout.count() < 0 ? 0 : timeout.count();
    timeval limit{static_cast<long>(ms / 1000), static_cast<long>((ms % 1000) * 1000)};
    const int r = select(0, what == Ready::Read ? &set : nullptr, what == Ready::Write ? &set : nullptr,
                         &failed, &limit);
    if (r == SOCKET_ERROR)
        throw PortError("Erro ao aguardar a porta " + name + ": " + SocketError(WSAGetLastError()));
    return r > 0;  // ready, or an error condition that the next call reports
}

// Connects one address within the time-out; an invalid socket with `err` set when it fails.
UniqueSocket ConnectOne(const addrinfo& ai, std::chrono::milliseconds timeout, const std::string& name,
                        int& err) {
    UniqueSocket s(socket(ai.ai_family, ai.ai_socktype, ai.ai_protocol));
    if (!s.Valid()) {
        err = WSAGetLastError();
        return {};
    }
    u_long nonBlocking = 1;
    // Non-blocking mode makes connect return WSAEWOULDBLOCK at once, so the wait below can bound
    // it. The socket stays non-blocking afterwards, which is why Write and Read treat
    // WSAEWOULDBLOCK as nothing moved.
    ioctlsocket(s.Get(), FIONBIO, &nonBlocking);
    if (connect(s.Get(), ai.ai_addr, static_cast<int>(ai.ai_addrlen)) != 0) {
        if (WSAGetLastError() != WSAEWOULDBLOCK) {
            err = WSAGetLastError();
            return {};
        }
        if (!WaitReady(s.Get(), Ready::Write, timeout, name)) {
            err = WSAETIMEDOUT;
            return {};
        }
        int soError = 0;
        int len = sizeof soError;
        // Readiness alone does not say the connect worked; SO_ERROR holds its outcome, which is 0
        // on success.
        if (getsockopt(s.Get(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&soError), &len) != 0)
            soError = WSAGetLastError();
        if (soError != 0) {
            err = soError;
            return {};
        }
    }
    BOOL one = TRUE;
    // Disables Nagle's algorithm so short writes go out at once instead of being held back to
    // combine; a failure here is ignored.
    setsockopt(s.Get(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
    return s;
}

// Whether the printer ended the connection. Bytes it sent before are still there to read, so the
// line counts as open until they are read.
bool PeerGone(SOCKET s) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval now{0, 0};
    // The zero timeout makes this a check that does not block; no pending data or event means the
    // peer is taken as still there.
    if (select(0, &set, nullptr, nullptr, &now) <= 0) return false;
    char c = 0;
    // MSG_PEEK leaves any byte in place for Read. A readable socket that yields 0 bytes means an
    // orderly close; an error other than would-block means the connection broke.
    const int n = recv(s, &c, 1, MSG_PEEK);
    if (n > 0) return false;
    return n == 0 || WSAGetLastError() != WSAEWOULDBLOCK;
}

}  // namespace

struct TcpPort::Impl {
    WinsockUse winsock;
    UniqueSocket socket;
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
    if (!impl_->winsock.Started()) throw PortError("Erro ao iniciar a rede (Winsock) para a porta " + name_);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* raw = nullptr;
    const std::string service = std::to_string(port_);
    const int rc = getaddrinfo(host_.c_str(), service.c_str(), &hints, &raw);
    if (rc != 0) throw PortError("Erro ao localizar o endereço da porta " + name_ + ": " + SocketError(rc));
    std::unique_ptr<addrinfo, AddrInfoFree> list(raw);
    int err = 0;
    // err keeps the failure of the last address tried, and that failure is what the final message
    // reports.
    for (const addrinfo* ai = list.get(); ai != nullptr; ai = ai->ai_next) {
        UniqueSocket s = ConnectOne(*ai, connectTimeout_, name_, err);
        if (s.Valid()) {
            impl_->socket = std::move(s);
            return;
        }
    }
    throw PortError("Erro ao conectar à porta " + name_ + " (" + host_ + ":" + service +
                    "): " + SocketError(err));
}

void TcpPort::Close() noexcept {
    impl_->socket.Reset();
}

bool TcpPort::IsOpen() const {
    // A line the printer ended is not open: the next opening connects again.
    return impl_->socket.Valid() && !PeerGone(impl_->socket.Get());
}

std::size_t TcpPort::Write(std::string_view bytes, std::chrono::milliseconds timeout) {
    // IsOpen includes the closed-peer check, so a write on a connection the printer ended throws
    // here instead of sending.
    if (!IsOpen()) throw PortError("Porta fechada: " + name_);
    // An empty write or a time-out reports 0 without calling send.
    if (bytes.empty() || !WaitReady(impl_->socket.Get(), Ready::Write, timeout, name_)) return 0;
    const int size = static_cast<int>(std::min<std::size_t>(bytes.size(), 1u << 20));
    const int n = send(impl_->socket.Get(), bytes.data(), size, 0);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (WSAGetLastError() == WSAEWOULDBLOCK) return 0;
    throw PortError("Erro ao escrever na porta " + name_ + ": " + SocketError(WSAGetLastError()));
}

std::string TcpPort::Read(std::size_t maxBytes, std::chrono::milliseconds timeout) {
    if (!IsOpen()) throw PortError("Porta fechada: " + name_);
    if (maxBytes == 0 || !WaitReady(impl_->socket.Get(), Ready::Read, timeout, name_)) return {};
    std::string buffer(std::min<std::size_t>(maxBytes, 1u << 20), '\0');
    const int n = recv(impl_->socket.Get(), buffer.data(), static_cast<int>(buffer.size()), 0);
    if (n > 0) {
        buffer.resize(static_cast<std::size_t>(n));
        return buffer;
    }
    // recv returning 0 after the socket was ready is the peer's orderly close.
    if (n == 0) throw PortError("A porta " + name_ + " foi fechada pelo outro lado");
    if (WSAGetLastError() == WSAEWOULDBLOCK) return {};
    throw PortError("Erro ao ler da porta " + name_ + ": " + SocketError(WSAGetLastError()));
}

}  // namespace platform
