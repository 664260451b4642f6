#pragma once
// Creates the port a name stands for (see PortAddress.h). The caller owns the returned port,
// which is created closed.

#include <chrono>
#include <memory>
#include <string_view>

#include "platform/ports/Port.h"
#include "platform/ports/PortHook.h"
#include "platform/ports/SerialSettings.h"

namespace platform {

struct PortOptions {
    SerialSettings serial;
    std::chrono::milliseconds connectTimeout{3000};  // TCP connection
    PortHook hook;                                   // "USB"/"DLL" ports; empty = none installed
};

std::unique_ptr<Port> CreatePort(std::string_view name, const PortOptions& options = {});

}  // namespace platform
