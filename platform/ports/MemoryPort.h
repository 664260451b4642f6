#pragma once
// A port that keeps what is written in memory, for tests and for callers that want the bytes a
// driver produces. The written bytes live in a shared string, so the caller can keep reading them
// after handing the port itself to a driver.

#include <memory>
#include <string>

#include "platform/ports/Port.h"

namespace platform {

class MemoryPort final : public Port {
  public:
    explicit MemoryPort(std::string name = "MEMORIA",
                        std::shared_ptr<std::string> sink = std::make_shared<std::string>());

    void Open() override { open_ = true; }
    void Close() noexcept override { open_ = false; }
    bool IsOpen() const override { return open_; }
    std::size_t Write(std::string_view bytes, std::chrono::milliseconds timeout) override;
    std::string Read(std::size_t maxBytes, std::chrono::milliseconds timeout) override;
    const std::string& Name() const override { return name_; }

    // Everything written since the sink was created (shared with whoever else holds it).
    const std::shared_ptr<std::string>& Sink() const { return sink_; }

  private:
    std::string name_;
    std::shared_ptr<std::string> sink_;
    bool open_ = false;
};

}  // namespace platform
