#pragma once

// Private to data/firebird: the Firebird OO API and the one place where its status
// vector becomes a FirebirdError.

#include <firebird/Interface.h>

#include <string>

namespace db::detail {

Firebird::IMaster* Master();
Firebird::IUtil* Util();

// A status object owned by the caller; disposed at scope end.
class Status {
  public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* operator&() { return &wrapper_; }
    Firebird::CheckStatusWrapper* get() { return &wrapper_; }

  private:
    Firebird::IStatus* status_;
    Firebird::CheckStatusWrapper wrapper_;
};

// Throws FirebirdError with the driver's text when the status holds an error.
void Check(Status& status);

// Builds a parameter block (DPB/TPB) with the client's own builder.
class ParameterBlock {
  public:
    explicit ParameterBlock(unsigned kind);
    ~ParameterBlock();
    ParameterBlock(const ParameterBlock&) = delete;
    ParameterBlock& operator=(const ParameterBlock&) = delete;

    void Tag(unsigned char tag);
    void Int(unsigned char tag, int value);
    void String(unsigned char tag, const std::string& value);
    unsigned Length();
    const unsigned char* Buffer();

  private:
    Status status_;
    Firebird::IXpbBuilder* builder_;
};

}  // namespace db::detail
