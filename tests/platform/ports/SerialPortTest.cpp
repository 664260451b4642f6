#include "platform/ports/SerialPort.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/ports/PortError.h"
#include "platform/ports/PortFactory.h"
#include "tests/platform/ports/TestChannels.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using testing_channels::PseudoTerminal;

std::string AllByteValues() {
    std::string s;
    for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
    return s + "\r\n\n\x1B@\x11\x13";  // line ends, ESC @, XON/XOFF: no translation on the way
}

TEST(SerialPort, BytesArriveIntactOnThePseudoTerminal) {
    PseudoTerminal pty;
    auto port = CreatePort(pty.SlavePath());
    ASSERT_NE(dynamic_cast<SerialPort*>(port.get()), nullptr);
    port->Open();
    const std::string bytes = AllByteValues();
    std::size_t sent = 0;
    while (sent < bytes.size()) sent += port->Write(std::string_view(bytes).substr(sent), 1s);
    EXPECT_EQ(testing_channels::ReadExactly(pty.Master(), bytes.size()), bytes);
    EXPECT_TRUE(testing_channels::NothingMore(pty.Master()));
}

TEST(SerialPort, ReadsWhatThePrinterAnswersAndTimesOutQuietly) {
    PseudoTerminal pty;
    SerialPort port(
        "COM9", pty.SlavePath(),
        SerialSettings{115200, 8, SerialParity::Even, SerialStopBits::Two, SerialHandshake::None});
    port.Open();
    EXPECT_TRUE(port.Read(16, 20ms).empty());
    testing_channels::WriteAll(pty.Master(), std::string("\x12\x00", 2));
    std::string got;
    while (got.size() < 2) {
        std::string part = port.Read(16, 2s);
        ASSERT_FALSE(part.empty());
        got += part;
    }
    EXPECT_EQ(got, std::string("\x12\x00", 2));
}

// The line settings as the driver keeps them, read back from another descriptor of the line.
termios LineSettings(const std::string& devicePath) {
    termios t{};
    const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    EXPECT_GE(fd, 0) << devicePath;
    if (fd < 0) return t;
    EXPECT_EQ(::tcgetattr(fd, &t), 0);
    ::close(fd);
    return t;
}

TEST(SerialPort, ParityStopBitsAndHandshakeReachTheLine) {
    struct Case {
        SerialSettings settings;
        speed_t speed;
        tcflag_t parity;  // of PARODD, CMSPAR
        bool twoStopBits;
        bool rtsCts;
        bool xonXoff;
    };
    using P = SerialParity;
    using S = SerialStopBits;
    using H = SerialHandshake;
    const Case cases[] = {
        // settings, speed, parity flags, two stop bits, RTS/CTS, XON/XOFF
        {{9600, 8, P::None, S::One, H::None}, B9600, 0, false, false, false},
        {{19200, 7, P::Odd, S::Two, H::XonXoff}, B19200, PARODD, true, false, true},
        {{115200, 8, P::Even, S::OneAndHalf, H::RtsCts}, B115200, 0, true, true, false},
        {{4800, 8, P::Mark, S::One, H::DtrDsr}, B4800, PARODD | CMSPAR, false, true, false},
        {{38400, 6, P::Space, S::Two, H::None}, B38400, CMSPAR, true, false, false},
        {{9600, 8, P::None, S::One, H::None}, B9600, 0, false, false, false},
    };
    // Linux's pseudo-terminal driver keeps every flag asked for except two it forces: eight data bits
    // and no parity generation (PARENB off). The kind of parity (odd, mark, space), the stop bits,
    // the handshake and the speed are read back; even parity shows as "not odd, not mark/space".
    // One line for every case in turn: each opening must clear what the one before it set.
    PseudoTerminal pty;
    int row = 0;
    for (const Case& c : cases) {
        SerialPort port("COM3", pty.SlavePath(), c.settings);
        port.Open();
        const termios t = LineSettings(pty.SlavePath());
        EXPECT_EQ(cfgetospeed(&t), c.speed) << "row " << row;
        EXPECT_EQ(cfgetispeed(&t), c.speed) << "row " << row;
        EXPECT_EQ(t.c_cflag & (PARODD | CMSPAR), c.parity) << "row " << row;
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStopBits) << "row " << row;
        EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, c.rtsCts) << "row " << row;
        EXPECT_EQ((t.c_iflag & (IXON | IXOFF)) == (IXON | IXOFF), c.xonXoff) << "row " << row;
        EXPECT_EQ(t.c_iflag & IXANY, 0u) << "row " << row;
        // Raw: no translation of bytes on the way to the printer.
        EXPECT_EQ(t.c_oflag & OPOST, 0u) << "row " << row;
        ++row;
    }
}

TEST(SerialPort, FailuresNameThePort) {
    SerialPort missing("COM7", "/dev/ttyNaoExiste", {});
    try {
        missing.Open();
        FAIL();
    } catch (const PortError& e) {
        EXPECT_NE(std::string(e.what()).find("COM7"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_THROW(missing.Write("x", 10ms), PortError);

    PseudoTerminal pty;
    SerialPort badSpeed("COM2", pty.SlavePath(), SerialSettings{12345});
    EXPECT_THROW(badSpeed.Open(), PortError);
}

}  // namespace
}  // namespace platform
