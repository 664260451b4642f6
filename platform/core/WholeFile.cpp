#include "platform/core/WholeFile.h"

#include <array>
#include <fstream>

namespace platform {

ReadFault ReadWholeFile(const std::filesystem::path& file, std::string& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return ReadFault::CannotOpen;
    std::string content;
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (!error) content.reserve(static_cast<std::size_t>(size));
    // read() turns a failing system read into badbit, where a stream-buffer iterator would throw
    // the library's own exception or stop as if at the end.
    std::array<char, 64 * 1024> chunk;
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0)
        content.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return ReadFault::ReadFailed;
    bytes = std::move(content);
    return ReadFault::None;
}

}  // namespace platform
