#pragma once
// A printer port: an open byte channel to a printer (serial line, TCP socket, file or device, host
// hook, memory). The object owns its OS handle; the handle is released by Close() or the destructor.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class Port {
  public:
    Port() = default;
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;
    virtual ~Port() = default;

    // Opens the channel; throws PortError when it cannot. Opening an open port does nothing.
    virtual void Open() = 0;
    // Releases the channel; never throws. Closing a closed port does nothing.
    virtual void Close() noexcept = 0;
    virtual bool IsOpen() const = 0;

    // Writes at most bytes.size() bytes, waiting at most `timeout` for the channel to take them.
    // Returns how many were taken (0 when the time ran out); throws PortError when the channel failed.
    virtual std::size_t Write(std::string_view bytes, std::chrono::milliseconds timeout) = 0;

    // Reads what arrives within `timeout`, at most maxBytes; empty when nothing came.
    // Ports that cannot answer (files, hooks) throw PortError.
    virtual std::string Read(std::size_t maxBytes, std::chrono::milliseconds timeout) = 0;

    // True for channels a printer can answer on (serial and TCP).
    virtual bool CanRead() const { return false; }

    // The port's name as the user gave it ("COM1", "TCP:10.0.0.5", "recibo.txt").
    virtual const std::string& Name() const = 0;
};

}  // namespace platform
