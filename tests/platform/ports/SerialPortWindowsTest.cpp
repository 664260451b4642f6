// The serial port on Windows, as far as a machine without serial lines shows it: the names the
// user gives reach the device namespace, and a line that is not there is named in the error.
#include <gtest/gtest.h>

#include <string>

#include "platform/ports/PortAddress.h"
#include "platform/ports/PortError.h"
#include "platform/ports/PortFactory.h"
#include "platform/ports/SerialPort.h"

namespace platform {
namespace {

TEST(SerialPortWindows, ComNamesReachTheDeviceNamespace) {
    EXPECT_EQ(ParsePortName("COM1").path, "\\\\.\\COM1");
    EXPECT_EQ(ParsePortName("com12").path, "\\\\.\\COM12");
    EXPECT_EQ(ParsePortName("\\\\.\\COM3").path, "\\\\.\\COM3");
    EXPECT_EQ(ParsePortName("LPT1").path, "LPT1");
}

TEST(SerialPortWindows, AnAbsentLineIsNamedInTheError) {
    auto port = CreatePort("COM199");
    ASSERT_NE(dynamic_cast<SerialPort*>(port.get()), nullptr);
    try {
        port->Open();
        FAIL() << "COM199 opened";
    } catch (const PortError& e) {
        EXPECT_NE(std::string(e.what()).find("COM199"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(port->IsOpen());
}

}  // namespace
}  // namespace platform
