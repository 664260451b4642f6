#pragma once

#include <filesystem>
#include <string>

namespace platform {

// A shared library loaded at run time (dlopen / LoadLibrary). The object owns
// the OS handle: it is released when the object is destroyed or Unload() runs.
// Addresses returned by Symbol() are valid only while the library stays loaded.
// Move-only; a moved-from or default-constructed object holds no library.
class DynamicLibrary {
  public:
    DynamicLibrary() = default;
    ~DynamicLibrary();

    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Loads the library at `path` (used as given, no search path). Returns false
    // and leaves the reason in LastError() when the OS refuses it; any library
    // held before is released first.
    bool Load(const std::filesystem::path& path);

    // Releases the library; does nothing when none is loaded.
    void Unload() noexcept;

    // Gives up ownership: the library stays loaded until the process ends, and this object holds
    // none. For libraries that keep threads or exit handlers of their own.
    void KeepLoadedUntilExit() noexcept;

    bool IsLoaded() const noexcept { return handle_ != nullptr; }
    const std::filesystem::path& Path() const noexcept { return path_; }

    // Address of the exported symbol `name`, or nullptr when the library holds
    // no such export (the reason is then in LastError()).
    void* Symbol(const char* name) const;

    // The OS's text for the last failed Load() or Symbol().
    const std::string& LastError() const noexcept { return lastError_; }

  private:
    void* handle_ = nullptr;
    std::filesystem::path path_;
    mutable std::string lastError_;
};

}  // namespace platform
