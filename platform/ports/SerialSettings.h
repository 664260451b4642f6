#pragma once
// Line settings of a serial printer port (plain values, copied into the port when it is created).

namespace platform {

enum class SerialParity { None, Odd, Even, Mark, Space };
enum class SerialStopBits { One, OneAndHalf, Two };
enum class SerialHandshake { None, XonXoff, RtsCts, DtrDsr };

struct SerialSettings {
    int baud = 9600;
    int dataBits = 8;  // 5 to 8
    SerialParity parity = SerialParity::None;
    SerialStopBits stopBits = SerialStopBits::One;
    SerialHandshake handshake = SerialHandshake::None;
};

}  // namespace platform
