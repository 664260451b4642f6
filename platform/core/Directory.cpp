#include "platform/core/Directory.h"

#include <algorithm>
#include <string>

namespace platform {
namespace {

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// NTFS keeps a folder's names in upper-case order, and that is the order its
// listings return; so "AB" comes before "A_B" ('B' < '_' < 'b').
char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool BeforeNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return AsciiUpper(x) < AsciiUpper(y); });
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
    // Byte order only breaks ties between names that differ in case alone,
    // which a Windows folder cannot hold.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        const std::string x = a.filename().string();
        const std::string y = b.filename().string();
        return BeforeNoCase(x, y) || (!BeforeNoCase(y, x) && x < y);
    });
    return files;
}

}  // namespace platform
