/*
 * Table-driven checks of ParsePortName: each name maps to a port kind plus either a device path or
 * a host and TCP port. Serial and parallel names resolve differently on Windows and POSIX, and
 * Device picks the expected path for each. A second test lists names that must throw PortError,
 * and checks the exact message for the empty name.
 */
#include "platform/ports/PortAddress.h"

#include <gtest/gtest.h>

#include "platform/ports/PortError.h"

namespace platform {
namespace {

struct Case {
    const char* name;
    PortKind kind;
    const char* path;
    const char* host;
    std::uint16_t tcpPort;
};

// gtest prints each parameter through this overload, so a failing row shows its port name instead
// of the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class PortAddressCases : public ::testing::TestWithParam<Case> {};

TEST_P(PortAddressCases, NameMeansKindAndPlace) {
    const Case& c = GetParam();
    PortAddress a = ParsePortName(c.name);
    EXPECT_EQ(a.kind, c.kind);
    EXPECT_EQ(a.name, c.name);
    EXPECT_EQ(a.path, c.path);
    EXPECT_EQ(a.host, c.host);
    // tcpPort is compared only for TCP rows, so the 0 in the other rows is never checked.
    if (c.kind == PortKind::Tcp) {
        EXPECT_EQ(a.tcpPort, c.tcpPort);
    }
}

// The device a serial or parallel name opens on this system.
constexpr const char* Device([[maybe_unused]] const char* posix, [[maybe_unused]] const char* windows) {
#ifdef _WIN32
    return windows;
#else
    return posix;
#endif
}

// The rows show COMn mapping to /dev/ttyS(n-1) on POSIX, so "com3" becomes /dev/ttyS2. They also
// show 9100 as the TCP port when none is given, brackets stripped from IPv6 hosts, and names with
// a path or a .TXT ending kept verbatim.
INSTANTIATE_TEST_SUITE_P(
    PortAddress, PortAddressCases,
    ::testing::Values(Case{"COM1", PortKind::Serial, Device("/dev/ttyS0", "\\\\.\\COM1"), "", 0},
                      Case{"com3", PortKind::Serial, Device("/dev/ttyS2", "\\\\.\\COM3"), "", 0},
                      Case{"\\\\.\\COM10", PortKind::Serial, Device("/dev/ttyS9", "\\\\.\\COM10"), "", 0},
                      Case{"/dev/ttyUSB0", PortKind::Serial, "/dev/ttyUSB0", "", 0},
                      Case{"/dev/pts/7", PortKind::Serial, "/dev/pts/7", "", 0},
                      Case{"TCP:192.168.0.50", PortKind::Tcp, "", "192.168.0.50", 9100},
                      Case{"tcp:impressora.loja:9101", PortKind::Tcp, "", "impressora.loja", 9101},
                      Case{"TCP:[::1]", PortKind::Tcp, "", "::1", 9100},
                      Case{"TCP:[::1]:9200", PortKind::Tcp, "", "::1", 9200},
                      Case{"USB", PortKind::Hook, "", "", 0}, Case{"DLL:Elgin", PortKind::Hook, "", "", 0},
                      Case{"/tmp/cupom.txt", PortKind::TextFile, "/tmp/cupom.txt", "", 0},
                      Case{"CUPOM.TXT", PortKind::TextFile, "CUPOM.TXT", "", 0},
                      Case{"LPT1", PortKind::File, Device("/dev/lp0", "LPT1"), "", 0},
                      Case{"/dev/usb/lp0", PortKind::File, "/dev/usb/lp0", "", 0},
                      Case{"\\\\caixa1\\bematech", PortKind::File, "\\\\caixa1\\bematech", "", 0}));

TEST(PortAddress, RefusesNamesThatLeadNowhere) {
    for (const char* bad :
         {"COM0", "COMx", "TCP:", "TCP::9100", "TCP:host:99999", "TCP:host:abc", "TCP:[::1"}) {
        EXPECT_THROW(ParsePortName(bad), PortError) << bad;
    }
    try {
        ParsePortName("");
        FAIL() << "empty name accepted";
    } catch (const PortError& e) {
        // The exact text is compared, so rewording the message breaks this test.
        EXPECT_STREQ(e.what(), "Porta não definida");
    }
}

}  // namespace
}  // namespace platform
