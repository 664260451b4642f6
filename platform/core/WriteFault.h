#pragma once

#include <system_error>

// A seam for tests: a failed write (full disk, refused permission) without root tricks.
namespace platform {

// While the object lives, every file write of this layer (WriteFileAtomic, CreateFolders when a
// folder is missing) fails with `error` at the point a full disk would stop it: after the
// temporary file is made, so the clean-up runs as in a real failure. The one piece of shared
// mutable state of the layer; hooks nest (the previous one returns at the end). Tests only.
class ScopedWriteFault {
  public:
    explicit ScopedWriteFault(std::errc error);
    ~ScopedWriteFault();
    ScopedWriteFault(const ScopedWriteFault&) = delete;
    ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;

  private:
    int previous_;
};

// For this layer's writers: the error number a live ScopedWriteFault asks for, 0 when none.
int PendingWriteFault();

}  // namespace platform
