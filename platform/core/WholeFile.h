#pragma once

#include <filesystem>
#include <string>

// Reading a file whole, the counterpart of WriteFileAtomic for the files this program reads at once
// (hand-off files, settings, XML, logos, return files). The bytes come as they are: no newline or
// code-page conversion.
namespace platform {

// What kept a file from being read to its end.
enum class ReadFault {
    None,        // read whole
    CannotOpen,  // absent, no permission, or a name that cannot be opened
    ReadFailed,  // opened, then the system failed to read it (a folder, a device error)
};

// The file's bytes into `bytes`; on a fault `bytes` is left as it was. Callers word the fault for
// the person who sees it, since only they know what the file was for.
ReadFault ReadWholeFile(const std::filesystem::path& file, std::string& bytes);

}  // namespace platform
