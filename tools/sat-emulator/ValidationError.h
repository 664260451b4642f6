// The refusal of an application's document: the text names the element and the rule broken.
#pragma once

#include <stdexcept>

namespace satemu {

class ValidationError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace satemu
