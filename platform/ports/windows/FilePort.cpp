/*
 * Writes to a file on Windows as an output-only port. Open creates or reopens the file for
 * appending; in Truncate mode it deletes the file first. Write pushes every byte in chunks, and
 * Read always refuses. The handle lives in Impl, and IsOpen and Close work only through it.
 */
#include "platform/ports/FilePort.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform/core/windows/WideText.h"
#include "platform/ports/PortError.h"

namespace platform {

struct FilePort::Impl {
    windows::UniqueHandle file;
};

FilePort::FilePort(std::string name, std::string path, Mode mode)
    : name_(std::move(name)), path_(std::move(path)), mode_(mode), impl_(std::make_unique<Impl>()) {}

FilePort::~FilePort() = default;

void FilePort::Open() {
    // Opening again while already open keeps the current handle and does not truncate again.
    if (IsOpen()) return;
    const std::wstring path = windows::Wide(path_);
    // For Truncate, a file that does not exist yet is not an error; any other delete failure stops
    // the opening before the file is created.
    if (mode_ == Mode::Truncate && !DeleteFileW(path.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
        throw PortError("Erro ao apagar o arquivo da porta " + name_ + ": " +
                        windows::ErrorText(GetLastError()));
    // Append access alone: every write lands at the end, whoever else writes to the file. Others
    // may read, write and delete it meanwhile, as on POSIX.
    windows::UniqueHandle file(CreateFileW(path.c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        throw PortError("Erro ao abrir a porta " + name_ + ": " + windows::ErrorText(GetLastError()));
    impl_->file = std::move(file);
}

void FilePort::Close() noexcept {
    impl_->file.Reset();
}

bool FilePort::IsOpen() const {
    return impl_->file.Valid();
}

std::size_t FilePort::Write(std::string_view bytes, std::chrono::milliseconds) {
    if (!IsOpen()) throw PortError("Porta fechada: " + name_);
    std::size_t written = 0;
    while (written < bytes.size()) {
        DWORD done = 0;
        // Each WriteFile call takes at most 1 MiB (1 << 20 bytes). For example, 2.5 MiB goes out
        // as calls of 1, 1 and 0.5 MiB. The timeout argument is ignored: the loop runs until every
        // byte is taken or a call fails.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 20));
        if (!WriteFile(impl_->file.Get(), bytes.data() + written, chunk, &done, nullptr))
            throw PortError("Erro ao escrever na porta " + name_ + ": " + windows::ErrorText(GetLastError()));
        written += done;
    }
    return written;
}

std::string FilePort::Read(std::size_t, std::chrono::milliseconds) {
    throw PortError("A porta " + name_ + " não permite leitura");
}

}  // namespace platform
