#pragma once
// A file or device printer port. Owns the open file from Open() to Close(). In Truncate mode the
// file is deleted when the port is opened (a fresh ".TXT" per opening); writes always append.

#include <memory>
#include <string>

#include "platform/ports/Port.h"

namespace platform {

class FilePort final : public Port {
  public:
    enum class Mode { Append, Truncate };

    FilePort(std::string name, std::string path, Mode mode);
    ~FilePort() override;

    void Open() override;
    void Close() noexcept override;
    bool IsOpen() const override;
    std::size_t Write(std::string_view bytes, std::chrono::milliseconds timeout) override;
    std::string Read(std::size_t maxBytes, std::chrono::milliseconds timeout) override;
    const std::string& Name() const override { return name_; }

    const std::string& Path() const { return path_; }

  private:
    struct Impl;
    std::string name_;
    std::string path_;
    Mode mode_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
