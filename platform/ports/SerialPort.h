#pragma once
// A serial printer port (termios on POSIX). Owns the open line; the line is configured raw, so
// every byte written reaches the printer unchanged.

#include <memory>
#include <string>

#include "platform/ports/Port.h"
#include "platform/ports/SerialSettings.h"

namespace platform {

class SerialPort final : public Port {
  public:
    // name: as the user gave it; devicePath: the OS device (/dev/ttyS0).
    SerialPort(std::string name, std::string devicePath, SerialSettings settings);
    ~SerialPort() override;

    void Open() override;
    void Close() noexcept override;
    bool IsOpen() const override;
    std::size_t Write(std::string_view bytes, std::chrono::milliseconds timeout) override;
    std::string Read(std::size_t maxBytes, std::chrono::milliseconds timeout) override;
    bool CanRead() const override { return true; }
    const std::string& Name() const override { return name_; }

    const std::string& DevicePath() const { return devicePath_; }
    const SerialSettings& Settings() const { return settings_; }

  private:
    struct Impl;
    std::string name_;
    std::string devicePath_;
    SerialSettings settings_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
