/*
 * Parses the name once and builds the matching concrete port, passing it the options it needs: the
 * serial settings, the TCP connect time-out or the hook. Text files get a port that is emptied on
 * opening, while plain files and devices, the one case left, are appended to.
 */
#include "platform/ports/PortFactory.h"

#include "platform/ports/FilePort.h"
#include "platform/ports/HookPort.h"
#include "platform/ports/PortAddress.h"
#include "platform/ports/SerialPort.h"
#include "platform/ports/TcpPort.h"

namespace platform {

std::unique_ptr<Port> CreatePort(std::string_view name, const PortOptions& options) {
    PortAddress a = ParsePortName(name);
    switch (a.kind) {
        case PortKind::Serial:
            return std::make_unique<SerialPort>(a.name, a.path, options.serial);
        case PortKind::Tcp:
            return std::make_unique<TcpPort>(a.name, a.host, a.tcpPort, options.connectTimeout);
        case PortKind::Hook:
            return std::make_unique<HookPort>(a.name, options.hook);
        case PortKind::TextFile:
            return std::make_unique<FilePort>(a.name, a.path, FilePort::Mode::Truncate);
        case PortKind::File:
            break;
    }
    return std::make_unique<FilePort>(a.name, a.path, FilePort::Mode::Append);
}

}  // namespace platform
