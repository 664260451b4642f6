#pragma once
// A port whose bytes go to a hook installed by the host program ("USB..." and "DLL..." ports).
// Holds a copy of the hook; opening without a hook is an error that says what to do.

#include <string>

#include "platform/ports/Port.h"
#include "platform/ports/PortHook.h"

namespace platform {

class HookPort final : public Port {
  public:
    HookPort(std::string name, PortHook hook);

    void Open() override;
    void Close() noexcept override { open_ = false; }
    bool IsOpen() const override { return open_; }
    std::size_t Write(std::string_view bytes, std::chrono::milliseconds timeout) override;
    std::string Read(std::size_t maxBytes, std::chrono::milliseconds timeout) override;
    const std::string& Name() const override { return name_; }

  private:
    std::string name_;
    PortHook hook_;
    bool open_ = false;
};

}  // namespace platform
