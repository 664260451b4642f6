#include "platform/ports/SerialPort.h"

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
