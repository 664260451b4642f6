#pragma once
// The one error type of the database tools: what failed, with the driver's own text.

#include <stdexcept>
#include <string>

namespace dbtools {

class DatabaseError : public std::runtime_error {
  public:
    explicit DatabaseError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace dbtools
