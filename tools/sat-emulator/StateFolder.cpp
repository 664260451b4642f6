#include "tools/sat-emulator/StateFolder.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace satemu {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return content;
}

StateLock::StateLock(const std::filesystem::path& lockFile, int timeoutMs) : lock_(lockFile) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (lock_.Opened()) {
        if (lock_.TryLock()) {
            locked_ = true;
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) return;
        // Another process is in the middle of a command: wait for it as a queued caller would.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace satemu
