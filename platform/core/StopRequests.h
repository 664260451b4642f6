#pragma once

#include <chrono>
#include <memory>

namespace platform {

// Requests to stop the program (SIGINT and SIGTERM; on Windows Ctrl+C,
// Ctrl+Break and the console being closed), held back until the program asks
// for them: a request that arrives while it is busy waits, and the program
// never stops in the middle of its work. Make one at the start of main, before
// any thread exists, and keep it for the whole run; one per process.
class StopRequests {
  public:
    StopRequests();
    ~StopRequests();
    StopRequests(const StopRequests&) = delete;
    StopRequests& operator=(const StopRequests&) = delete;

    // Waits up to `timeout` for a request; true as soon as one is there
    // (arrived now or while the program was busy).
    bool WaitFor(std::chrono::milliseconds timeout);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
