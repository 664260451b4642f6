/*
 * Keeps the test fault as one process-wide atomic error number. Each ScopedWriteFault swaps its
 * error in and puts the previous one back when destroyed, so nested scopes unwind in order.
 */
#include "platform/core/WriteFault.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<int>& Fault() {
    static std::atomic<int> error{0};
    return error;
}

}  // namespace

ScopedWriteFault::ScopedWriteFault(std::errc error) : previous_(Fault().exchange(static_cast<int>(error))) {}

ScopedWriteFault::~ScopedWriteFault() {
    Fault().store(previous_);
}

int PendingWriteFault() {
    return Fault().load();
}

}  // namespace platform
