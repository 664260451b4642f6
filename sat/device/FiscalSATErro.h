#pragma once

#include <stdexcept>
#include <string>

namespace sat {

// The one exception type of the SAT component and its bindings; it carries
// the Portuguese message shown to the operator and nothing else.
class EFiscalSATErro : public std::runtime_error {
  public:
    explicit EFiscalSATErro(const std::string& mensagem) : std::runtime_error(mensagem) {}
};

}  // namespace sat
