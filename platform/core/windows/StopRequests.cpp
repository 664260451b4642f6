#include "platform/core/StopRequests.h"

#include <windows.h>

#include <system_error>

namespace platform {
namespace {

// The console's control handler runs on a thread of its own: it only sets the
// event that WaitFor waits on. The handle lives as long as the one object.
HANDLE gPedido = nullptr;

BOOL WINAPI AoControle(DWORD tipo) {
    switch (tipo) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            SetEvent(gPedido);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

struct StopRequests::State {};

StopRequests::StopRequests() : state_(std::make_unique<State>()) {
    gPedido = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (gPedido == nullptr) throw std::system_error(static_cast<int>(GetLastError()), std::system_category());
    SetConsoleCtrlHandler(AoControle, TRUE);
}

StopRequests::~StopRequests() {
    SetConsoleCtrlHandler(AoControle, FALSE);
    CloseHandle(gPedido);
    gPedido = nullptr;
}

bool StopRequests::WaitFor(std::chrono::milliseconds timeout) {
    const DWORD ms = timeout.count() > 0 ? static_cast<DWORD>(timeout.count()) : 0;
    return WaitForSingleObject(gPedido, ms) == WAIT_OBJECT_0;
}

}  // namespace platform
