#include "platform/core/StopRequests.h"

#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <ctime>
#include <system_error>

namespace platform {

// The signals stay blocked in every thread made after this object, so none is
// delivered behind the program's back; sigtimedwait takes them when asked.
struct StopRequests::State {
    sigset_t signals{};
    sigset_t previous{};
};

StopRequests::StopRequests() : state_(std::make_unique<State>()) {
    sigemptyset(&state_->signals);
    sigaddset(&state_->signals, SIGINT);
    sigaddset(&state_->signals, SIGTERM);
    const int error = pthread_sigmask(SIG_BLOCK, &state_->signals, &state_->previous);
    if (error != 0) throw std::system_error(error, std::generic_category(), "pthread_sigmask");
}

StopRequests::~StopRequests() {
    // Requests still pending would end the process as soon as the signals
    // are let through again: take them first.
    const timespec now{0, 0};
    while (sigtimedwait(&state_->signals, nullptr, &now) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &state_->previous, nullptr);
}

bool StopRequests::WaitFor(std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + (timeout.count() > 0 ? timeout : std::chrono::milliseconds(0));
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
        const auto wait = left.count() > 0 ? left : std::chrono::nanoseconds(0);
        const timespec limit{static_cast<time_t>(wait.count() / 1000000000),
                             static_cast<long>(wait.count() % 1000000000)};
        if (sigtimedwait(&state_->signals, nullptr, &limit) > 0) return true;
        if (errno == EAGAIN) return false;
        if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "sigtimedwait");
    }
}

}  // namespace platform
