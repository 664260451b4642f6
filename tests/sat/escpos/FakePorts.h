#pragma once
// Test ports that implement the real port interface: one that fails on the n-th write, one whose
// writes never move a byte (a printer that stopped taking data).

#include <memory>
#include <string>

#include "platform/ports/Port.h"
#include "platform/ports/PortError.h"

namespace sat::testing_ports {

class FailingPort final : public platform::Port {
  public:
    FailingPort(std::string name, int failOnWrite, std::shared_ptr<std::string> sink)
        : name_(std::move(name)), failOn_(failOnWrite), sink_(std::move(sink)) {}
    void Open() override { open_ = true; }
    void Close() noexcept override { open_ = false; }
    bool IsOpen() const override { return open_; }
    std::size_t Write(std::string_view bytes, std::chrono::milliseconds) override {
        if (++writes_ == failOn_) throw platform::PortError("cabo desconectado");
        // take at most 8 bytes per call so one print needs many writes
        const std::size_t n = std::min<std::size_t>(bytes.size(), 8);
        sink_->append(bytes.substr(0, n));
        return n;
    }
    std::string Read(std::size_t, std::chrono::milliseconds) override { return {}; }
    const std::string& Name() const override { return name_; }

  private:
    std::string name_;
    int failOn_;
    int writes_ = 0;
    std::shared_ptr<std::string> sink_;
    bool open_ = false;
};

class StalledPort final : public platform::Port {
  public:
    explicit StalledPort(int* attempts) : attempts_(attempts) {}
    void Open() override { open_ = true; }
    void Close() noexcept override { open_ = false; }
    bool IsOpen() const override { return open_; }
    std::size_t Write(std::string_view, std::chrono::milliseconds) override {
        ++*attempts_;
        return 0;
    }
    std::string Read(std::size_t, std::chrono::milliseconds) override { return {}; }
    const std::string& Name() const override { return name_; }

  private:
    int* attempts_;
    std::string name_ = "COM1";
    bool open_ = false;
};

}  // namespace sat::testing_ports
