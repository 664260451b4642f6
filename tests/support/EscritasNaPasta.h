#pragma once
// The files written into one folder while it is watched (inotify, POSIX only): a file closed after
// writing, or one renamed into the folder (an atomic replace writes a temporary file and renames it
// over the name), is one write of that name. The kernel queues the events as the writes happen, so
// once a child process has ended the count holds every write it made, an overwrite with the same
// bytes included.

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

class EscritasNaPasta {
  public:
    explicit EscritasNaPasta(const std::filesystem::path& pasta)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ < 0 ||
            ::inotify_add_watch(fd_, pasta.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_Q_OVERFLOW) < 0) {
            const int erro = errno;
            if (fd_ >= 0) ::close(fd_);
            throw std::runtime_error("cannot watch " + pasta.string() + ": " + std::strerror(erro));
        }
    }
    ~EscritasNaPasta() { ::close(fd_); }
    EscritasNaPasta(const EscritasNaPasta&) = delete;
    EscritasNaPasta& operator=(const EscritasNaPasta&) = delete;

    // Every name written since the watch began, with how many times.
    const std::map<std::string, int>& Todas() {
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;  // EAGAIN: nothing more queued
            for (ssize_t i = 0; i < n;) {
                const auto* evento = reinterpret_cast<const inotify_event*>(buffer + i);
                if (evento->mask & IN_Q_OVERFLOW) throw std::runtime_error("inotify queue overflowed");
                if (evento->len > 0) ++escritas_[evento->name];
                i += static_cast<ssize_t>(sizeof(inotify_event) + evento->len);
            }
        }
        return escritas_;
    }
    int De(const std::string& nome) {
        const auto& todas = Todas();
        const auto i = todas.find(nome);
        return i == todas.end() ? 0 : i->second;
    }

  private:
    int fd_;
    std::map<std::string, int> escritas_;
};
