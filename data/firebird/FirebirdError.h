#pragma once

#include <stdexcept>
#include <string>

namespace db {

// The one exception type of the database layer. Its text is the driver's own
// message (what a person is shown after "Erro: "); the Firebird error code is
// kept for callers that must tell a refusal from a failure.
class FirebirdError : public std::runtime_error {
  public:
    explicit FirebirdError(const std::string& message, long errorCode = 0, bool connectionLost = false)
        : std::runtime_error(message), errorCode_(errorCode), connectionLost_(connectionLost) {}

    // The first Firebird status code (isc_...), 0 when the error is our own.
    long ErrorCode() const { return errorCode_; }
    // Some code of the status says the attachment is gone (the server stopped or was shut down,
    // the network failed): nothing more can be done on it, only a new attachment helps.
    bool ConnectionLost() const { return connectionLost_; }

  private:
    long errorCode_;
    bool connectionLost_;
};

}  // namespace db
