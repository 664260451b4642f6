#include "platform/core/Directory.h"

#include <algorithm>
#include <string>

namespace platform {
namespace {

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

}  // namespace

std::vector<std::filesystem::path> ListFilesWithExtension(const std::filesystem::path& dir,
                                                          std::string_view ext) {
    std::string wanted(ext);
    if (!wanted.empty() && wanted.front() != '.') wanted.insert(wanted.begin(), '.');
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::is_directory(dir)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::error_code error;
        if (!entry.is_regular_file(error)) continue;
        if (EqualsNoCase(entry.path().extension().string(), wanted)) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    return files;
}

}  // namespace platform
