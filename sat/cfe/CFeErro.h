#pragma once

#include <stdexcept>
#include <string>

namespace cfe {

// Raised by the CF-e model, its writers and readers: an unknown code, a file
// that cannot be read or written, a value that does not convert.
class ECFeErro : public std::runtime_error {
  public:
    explicit ECFeErro(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace cfe
