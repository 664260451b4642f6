#pragma once

#include <stdexcept>
#include <string>

namespace db {

// The one exception type of the database layer. Its text is the driver's own
// message (what a person is shown after "Erro: "); the Firebird error code is
// kept for callers that must tell a refusal from a failure.
class FirebirdError : public std::runtime_error {
  public:
    explicit FirebirdError(const std::string& message, long errorCode = 0)
        : std::runtime_error(message), errorCode_(errorCode) {}

    // The first Firebird status code (isc_...), 0 when the error is our own.
    long ErrorCode() const { return errorCode_; }

  private:
    long errorCode_;
};

}  // namespace db
