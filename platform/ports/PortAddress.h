#pragma once
// What a printer port name means: the kind of channel and where it leads. Pure parsing, no OS calls.
//
// Names, checked in this order (letters compared without regard to case):
//   "TCP:host[:port]"        TCP socket, port 9100 when none is given ("TCP:[::1]:9100" for IPv6)
//   "USB...", "DLL..."       bytes handed to a hook the host program installs
//   "COMn", "\\.\COMn"       serial port; on Linux COMn is /dev/ttyS(n-1) (COM1 -> /dev/ttyS0),
//                            USB-serial adapters are named by their own path (/dev/ttyUSB0);
//                            on Windows it is \\.\COMn
//   "/dev/tty...", "/dev/pts/..."  serial port (any terminal device)
//   "...TXT"                 text file, emptied when the port is opened, appended to afterwards
//   "LPTn"                   parallel port device /dev/lp(n-1) on Linux, LPTn itself on Windows
//   anything else            file or device, opened for writing (appended to)

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class PortKind { Serial, Tcp, Hook, TextFile, File };

constexpr std::uint16_t kDefaultPrinterTcpPort = 9100;

struct PortAddress {
    PortKind kind = PortKind::File;
    std::string name;                                // as given
    std::string path;                                // Serial, TextFile, File: the OS path
    std::string host;                                // Tcp
    std::uint16_t tcpPort = kDefaultPrinterTcpPort;  // Tcp
};

// Throws PortError for an empty name, an unknown COM number or a bad TCP port number.
PortAddress ParsePortName(std::string_view name);

}  // namespace platform
