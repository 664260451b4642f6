#pragma once
// The error the POS printer driver raises; its text is the message shown to the operator.

#include <stdexcept>
#include <string>

namespace sat {

class EFiscalPosPrinterErro : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace sat
