/*
 * Drives TcpPort against a TestChannels listener bound to a free port on 127.0.0.1. The tests
 * cover byte-exact writes and reads, errors that name the port when the peer resets or refuses,
 * and connecting again after the peer ends the line. Each test accepts the port's connection from
 * the listener before using it; the accepted descriptor stays with the listener, and ResetPeer or
 * ClosePeer closes it.
 */
#include "platform/ports/TcpPort.h"

#include <gtest/gtest.h>

#include "platform/ports/PortError.h"
#include "platform/ports/PortFactory.h"
#include "tests/platform/ports/TestChannels.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using testing_channels::TcpListener;

TEST(TcpPort, BytesArriveIntactOnALocalListener) {
    TcpListener listener;
    auto port = CreatePort("TCP:127.0.0.1:" + std::to_string(listener.Port()));
    port->Open();
    int peer = listener.Accept();
    std::string bytes;
    // This builds 1024 bytes, every byte value four times over.
    for (int k = 0; k < 4; ++k)
        for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    std::size_t sent = 0;
    while (sent < bytes.size()) sent += port->Write(std::string_view(bytes).substr(sent), 1s);
    EXPECT_EQ(testing_channels::ReadExactly(peer, bytes.size()), bytes);

    testing_channels::WriteAll(peer, "\x16");
    EXPECT_EQ(port->Read(8, 2s), "\x16");
    // With nothing pending, a short time-out returns empty rather than throwing.
    EXPECT_TRUE(port->Read(8, 10ms).empty());
}

TEST(TcpPort, PeerThatDropsTheLineGivesAnErrorNamingThePort) {
    TcpListener listener;
    const std::string name = "TCP:127.0.0.1:" + std::to_string(listener.Port());
    auto port = CreatePort(name);
    port->Open();
    listener.Accept();
    listener.ResetPeer();
    const std::string chunk(4096, 'x');
    try {
        // A reset shows only on some later write, so up to 1000 chunks of 4096 bytes give it room
        // to surface before the test fails.
        for (int k = 0; k < 1000; ++k) port->Write(chunk, 1s);
        FAIL() << "writes to a reset connection kept succeeding";
    } catch (const PortError& e) {
        EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
}

// A printer switched off and on, or one that ends idle lines, is reached again
// by the next opening instead of failing the next receipt.
TEST(TcpPort, ALineThePrinterEndedIsNotOpenAndTheNextOpeningConnectsAgain) {
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "closed");
        TcpListener listener;
        auto port = CreatePort("TCP:127.0.0.1:" + std::to_string(listener.Port()));
        port->Open();
        const int first = listener.Accept();
        if (!reset) {
            // What the printer said before it closed is still there to read.
            testing_channels::WriteAll(first, "\x12");
            listener.ClosePeer();
            EXPECT_TRUE(port->IsOpen());
            // IsOpen was still true while this byte waited unread; only after it is read does the
            // check below expect the line to be closed.
            EXPECT_EQ(port->Read(8, 2s), "\x12");
        } else {
            listener.ResetPeer();
        }
        // On loopback the reset or the end of line reaches the socket before close returns.
        EXPECT_FALSE(port->IsOpen());

        // Reopening the same port object must make a new connection, which the listener accepts as
        // the second one.
        port->Open();
        const int second = listener.Accept();
        ASSERT_TRUE(port->IsOpen());
        EXPECT_EQ(port->Write("recibo", 1s), 6u);
        EXPECT_EQ(testing_channels::ReadExactly(second, 6), "recibo");
    }
}

TEST(TcpPort, RefusedConnectionNamesThePort) {
    // A listener is bound only to learn a free port and is then closed, so connecting to that port
    // is refused.
    std::uint16_t freePort;
    {
        TcpListener listener;
        freePort = listener.Port();
    }
    TcpPort port("TCP:127.0.0.1:" + std::to_string(freePort), "127.0.0.1", freePort, 1s);
    try {
        port.Open();
        FAIL();
    } catch (const PortError& e) {
        EXPECT_NE(std::string(e.what()).find("TCP:127.0.0.1"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(port.IsOpen());
}

}  // namespace
}  // namespace platform
