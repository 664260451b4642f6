#pragma once
// The hook through which the host program takes the bytes of "USB..." and "DLL..." ports
// (for example a maker's printing library). Arguments: the port name and the bytes to print.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

using PortHook = std::function<void(const std::string& portName, std::string_view bytes)>;

}  // namespace platform
