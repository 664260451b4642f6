/*
 * Implements DynamicLibrary on Windows: Load takes the module from LoadLibraryExW, Symbol asks
 * GetProcAddress, and Unload or the destructor passes the module to FreeLibrary. Each failure
 * turns the thread's last error into text through LastWindowsError, so that helper has to run
 * straight after the failing call.
 */
#include "platform/dynlib/DynamicLibrary.h"

#include <windows.h>

#include <utility>

namespace platform {

namespace {

// Lets FormatMessageA allocate the text, copies it, frees it with LocalFree and strips trailing
// line breaks; when the system has no text for the code, the result is "Windows error " followed
// by the code in decimal.
std::string LastWindowsError() {
    const DWORD code = GetLastError();
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string result =
        length > 0 && text != nullptr ? std::string(text, length) : "Windows error " + std::to_string(code);
    if (text != nullptr) LocalFree(text);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
    return result;
}

}  // namespace

DynamicLibrary::~DynamicLibrary() {
    Unload();
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      path_(std::move(other.path_)),
      lastError_(std::move(other.lastError_)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    if (this != &other) {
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
    // The altered search path lets the maker's library find its own
    // dependencies beside it instead of in the program's folder.
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module == nullptr) {
        lastError_ = LastWindowsError();
        return false;
    }
    handle_ = module;
    path_ = path;
    return true;
}

void DynamicLibrary::Unload() noexcept {
    if (handle_ != nullptr) {
        FreeLibrary(static_cast<HMODULE>(handle_));
        handle_ = nullptr;
    }
    path_.clear();
}

void DynamicLibrary::KeepLoadedUntilExit() noexcept {
    // The module is forgotten without FreeLibrary, so its reference stays held until the process
    // ends.
    handle_ = nullptr;
    path_.clear();
}

void* DynamicLibrary::Symbol(const char* name) const {
    if (handle_ == nullptr) {
        lastError_ = "no library loaded";
        return nullptr;
    }
    FARPROC address = GetProcAddress(static_cast<HMODULE>(handle_), name);
    if (address == nullptr) {
        lastError_ = LastWindowsError();
        return nullptr;
    }
    // FARPROC is a function pointer, so it is cast back to the untyped address Symbol returns.
    return reinterpret_cast<void*>(address);
}

}  // namespace platform
