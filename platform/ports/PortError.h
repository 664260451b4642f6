#pragma once
// The one error type of the printer ports; its text names the port and the cause.

#include <stdexcept>
#include <string>

namespace platform {

class PortError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform
