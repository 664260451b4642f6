/*
 * Creates a folder and its missing parents, turning every failure into one filesystem_error that
 * names the folder.
 */
#include "platform/core/Folders.h"

#include <system_error>

#include "platform/core/WriteFault.h"

namespace platform {

void CreateFolders(const std::filesystem::path& folder) {
    std::error_code error;
    if (folder.empty() || std::filesystem::is_directory(folder, error)) return;
    // When PendingWriteFault gives a nonzero code, no folder is made and that code is thrown below
    // as the failure.
    if (const int fault = PendingWriteFault())
        error.assign(fault, std::generic_category());
    else
        std::filesystem::create_directories(folder, error);
    if (error) throw std::filesystem::filesystem_error("não foi possível criar a pasta", folder, error);
}

void CreateParentFolders(const std::filesystem::path& file) {
    CreateFolders(file.parent_path());
}

}  // namespace platform
