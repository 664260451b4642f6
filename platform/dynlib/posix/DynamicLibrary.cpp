/*
 * Implements DynamicLibrary over dlopen, dlsym and dlclose. Load releases any held library, then
 * stores the new handle and path. Symbol looks names up in that handle, and Unload or the
 * destructor passes it to dlclose. Failure text goes to lastError_, which Symbol sets even though
 * it is const.
 */
#include "platform/dynlib/DynamicLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace platform {

DynamicLibrary::~DynamicLibrary() {
    Unload();
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      path_(std::move(other.path_)),
      lastError_(std::move(other.lastError_)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    if (this != &other) {
        // Releasing the held library before taking the other's handle keeps the old one from
        // staying loaded with no owner.
        Unload();
        handle_ = std::exchange(other.handle_, nullptr);
        path_ = std::move(other.path_);
        lastError_ = std::move(other.lastError_);
    }
    return *this;
}

bool DynamicLibrary::Load(const std::filesystem::path& path) {
    Unload();
    lastError_.clear();
    // RTLD_LOCAL keeps the device library's symbols from clashing with ours;
    // RTLD_NOW reports unresolved dependencies here rather than at first call.
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        lastError_ = reason != nullptr ? reason : "dlopen failed";
        return false;
    }
    handle_ = handle;
    path_ = path;
    return true;
}

void DynamicLibrary::Unload() noexcept {
    if (handle_ != nullptr) {
        dlclose(handle_);
        handle_ = nullptr;
    }
    path_.clear();
}

void DynamicLibrary::KeepLoadedUntilExit() noexcept {
    // The handle is dropped without dlclose, so the library's reference is never given back.
    handle_ = nullptr;
    path_.clear();
}

void* DynamicLibrary::Symbol(const char* name) const {
    if (handle_ == nullptr) {
        lastError_ = "no library loaded";
        return nullptr;
    }
    // Clearing dlerror first lets a null address be matched with its own error; when none is
    // pending, the fallback text names the symbol.
    dlerror();
    void* address = dlsym(handle_, name);
    if (address == nullptr) {
        const char* reason = dlerror();
        lastError_ = reason != nullptr ? reason : std::string("symbol not found: ") + name;
    }
    return address;
}

}  // namespace platform
