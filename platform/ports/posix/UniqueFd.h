#pragma once
// Internal to the POSIX ports: sole owner of a file descriptor, closed on destruction, plus the
// waiting and error-text helpers the ports share.

#include <chrono>
#include <string>

namespace platform::posix {

class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { Reset(); }

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release() noexcept;
    void Reset(int fd = -1) noexcept;

  private:
    int fd_ = -1;
};

enum class WaitFor { Read, Write };

// Waits until fd is ready; false on time-out. Throws PortError (naming `portName`) on failure.
bool WaitReady(int fd, WaitFor what, std::chrono::milliseconds timeout, const std::string& portName);

// The text of an errno value.
std::string ErrnoText(int err);

// Writes with the descriptor in non-blocking mode: returns the count taken, 0 on time-out.
// `useSend` selects send(MSG_NOSIGNAL) so a closed peer gives EPIPE instead of SIGPIPE.
std::size_t WriteFd(int fd, std::string_view bytes, std::chrono::milliseconds timeout,
                    const std::string& portName, bool useSend);

// Reads what is available within timeout; empty on time-out. Throws on failure, and on end of
// stream when `zeroIsEnd` (sockets; a raw terminal returns 0 bytes when it has nothing).
std::string ReadFd(int fd, std::size_t maxBytes, std::chrono::milliseconds timeout,
                   const std::string& portName, bool zeroIsEnd);

}  // namespace platform::posix
