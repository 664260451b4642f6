#pragma once
// A test's own files, written and read back as bytes (no newline or code-page conversion).

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/core/WholeFile.h"

// Replaces the file, or creates it, with exactly `bytes`.
inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The file's bytes; "" when it cannot be read (a test then fails on the content it expected).
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::string bytes;
    platform::ReadWholeFile(path, bytes);
    return bytes;
}
