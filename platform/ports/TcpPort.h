/*
 * Declares the TCP printer port; its socket lives in the platform's Impl, so this header needs no
 * socket includes.
 */
#pragma once
// A network printer port: one TCP connection, owned by this object from Open() to Close().

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ports/Port.h"

namespace platform {

class TcpPort final : public Port {
  public:
    // connectTimeout bounds each address the host resolves to, and they are tried one after
    // another, so Open can wait that long for every address.
    TcpPort(std::string name, std::string host, std::uint16_t port,
            std::chrono::milliseconds connectTimeout = std::chrono::milliseconds(3000));
    ~TcpPort() override;

    void Open() override;
    void Close() noexcept override;
    // On POSIX this is also false once the printer has ended the connection, so the next Open
    // connects again.
    bool IsOpen() const override;
    std::size_t Write(std::string_view bytes, std::chrono::milliseconds timeout) override;
    std::string Read(std::size_t maxBytes, std::chrono::milliseconds timeout) override;
    bool CanRead() const override { return true; }
    const std::string& Name() const override { return name_; }

    const std::string& Host() const { return host_; }
    std::uint16_t TcpPortNumber() const { return port_; }

  private:
    struct Impl;
    std::string name_;
    std::string host_;
    std::uint16_t port_;
    std::chrono::milliseconds connectTimeout_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
