#include "platform/core/Directory.h"

#include <algorithm>
#include <string>

#include "platform/core/Text.h"

namespace platform {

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
    // NTFS keeps a folder's names in upper-case order, and that is the order its listings return.
    // Byte order only breaks ties between names that differ in case alone, which a Windows folder
    // cannot hold.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        const std::string x = a.filename().string();
        const std::string y = b.filename().string();
        return LessNoCase(x, y) || (!LessNoCase(y, x) && x < y);
    });
    return files;
}

}  // namespace platform
