/*
 * Drives a serial line on Windows. Open opens the device for exclusive use and checks that it is a
 * character device. It then applies the baud, framing and handshake from the settings before
 * keeping the handle. Each Write and Read first sets the line's COMMTIMEOUTS for that one call
 * from its timeout. It then makes a single WriteFile or ReadFile of at most 1 MiB and reports the
 * count actually moved. Failures in setup or I/O throw PortError naming the port.
 */
#include "platform/ports/SerialPort.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform/core/windows/WideText.h"
#include "platform/ports/PortError.h"

namespace platform {
namespace {

// Maps the parity setting to its DCB constant; a value outside the enum falls back to NOPARITY,
// just as StopBitsOf falls back to ONESTOPBIT.
BYTE ParityOf(SerialParity parity) {
    switch (parity) {
        case SerialParity::None:
            return NOPARITY;
        case SerialParity::Odd:
            return ODDPARITY;
        case SerialParity::Even:
            return EVENPARITY;
        case SerialParity::Mark:
            return MARKPARITY;
        case SerialParity::Space:
            return SPACEPARITY;
    }
    return NOPARITY;
}

BYTE StopBitsOf(SerialStopBits bits) {
    switch (bits) {
        case SerialStopBits::One:
            return ONESTOPBIT;
        case SerialStopBits::OneAndHalf:
            return ONE5STOPBITS;
        case SerialStopBits::Two:
            return TWOSTOPBITS;
    }
    return ONESTOPBIT;
}

void Configure(HANDLE line, const SerialSettings& s, const std::string& name) {
    // Only 5 to 8 data bits are accepted, and this is checked before the device state is read or
    // changed.
    if (s.dataBits < 5 || s.dataBits > 8)
        throw PortError("Bits de dados inválidos na porta " + name + ": " + std::to_string(s.dataBits));
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    // Starts from the driver's current state, so DCB fields not assigned below keep the values
    // they already had.
    if (!GetCommState(line, &dcb))
        throw PortError("Erro ao ler a configuração da porta " + name + ": " +
                        windows::ErrorText(GetLastError()));
    dcb.BaudRate = static_cast<DWORD>(s.baud);
    dcb.ByteSize = static_cast<BYTE>(s.dataBits);
    dcb.Parity = ParityOf(s.parity);
    // Parity checking is enabled only when some parity other than None is chosen.
    dcb.fParity = s.parity != SerialParity::None;
    dcb.StopBits = StopBitsOf(s.stopBits);
    dcb.fBinary = TRUE;
    // Each handshake turns on only its own flow control. RTS and DTR stay simply raised when they
    // are not used for handshaking; for example, XonXoff leaves both raised and only software flow
    // active.
    dcb.fOutX = dcb.fInX = s.handshake == SerialHandshake::XonXoff;
    dcb.fOutxCtsFlow = s.handshake == SerialHandshake::RtsCts;
    dcb.fRtsControl = s.handshake == SerialHandshake::RtsCts ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
    dcb.fOutxDsrFlow = s.handshake == SerialHandshake::DtrDsr;
    dcb.fDtrControl = s.handshake == SerialHandshake::DtrDsr ? DTR_CONTROL_HANDSHAKE : DTR_CONTROL_ENABLE;
    dcb.fDsrSensitivity = FALSE;
    // Error-character replacement, null stripping and abort-on-error are off, so bytes pass as
    // received and a line error does not halt later reads and writes.
    dcb.fErrorChar = dcb.fNull = dcb.fAbortOnError = FALSE;
    if (!SetCommState(line, &dcb))
        throw PortError("Erro ao configurar a porta " + name + " (" + std::to_string(s.baud) +
                        " bps): " + windows::ErrorText(GetLastError()));
}

DWORD Milliseconds(std::chrono::milliseconds timeout) {
    // Clamps to 1..MAXDWORD-1, because the read setup below needs a constant strictly between 0
    // and MAXDWORD. For example, a timeout of 0 or a negative timeout becomes 1 ms.
    return static_cast<DWORD>(std::clamp<long long>(timeout.count(), 1, MAXDWORD - 1));
}

}  // namespace

struct SerialPort::Impl {
    windows::UniqueHandle line;
};

SerialPort::SerialPort(std::string name, std::string devicePath, SerialSettings settings)
    : name_(std::move(name)),
      devicePath_(std::move(devicePath)),
      settings_(settings),
      impl_(std::make_unique<Impl>()) {}

SerialPort::~SerialPort() = default;

void SerialPort::Open() {
    if (IsOpen()) return;
    // Share mode 0 opens the line exclusively, so any other open of the same device fails until
    // Close.
    windows::UniqueHandle line(CreateFileW(windows::Wide(devicePath_).c_str(), GENERIC_READ | GENERIC_WRITE,
                                           0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!line.Valid())
        throw PortError("Erro ao abrir a porta " + name_ + " (" + devicePath_ +
                        "): " + windows::ErrorText(GetLastError()));
    // Rejects paths that open but are not character devices, such as a regular file.
    if (GetFileType(line.Get()) != FILE_TYPE_CHAR)
        throw PortError("A porta " + name_ + " (" + devicePath_ + ") não é uma porta serial");
    Configure(line.Get(), settings_, name_);
    // The handle is stored only after configuration succeeded; if Configure throws, the local
    // owner closes the device.
    impl_->line = std::move(line);
}

void SerialPort::Close() noexcept {
    impl_->line.Reset();
}

bool SerialPort::IsOpen() const {
    return impl_->line.Valid();
}

std::size_t SerialPort::Write(std::string_view bytes, std::chrono::milliseconds timeout) {
    if (!IsOpen()) throw PortError("Porta fechada: " + name_);
    if (bytes.empty()) return 0;
    // Writing waits for the line at most `timeout` in all; what went out by then is reported.
    COMMTIMEOUTS limits{};
    // Only a total constant is set, so the whole WriteFile is bounded by timeout whatever its
    // length; bytes not sent by then are left for the caller, and the smaller count is returned.
    limits.WriteTotalTimeoutConstant = Milliseconds(timeout);
    if (!SetCommTimeouts(impl_->line.Get(), &limits))
        throw PortError("Erro ao configurar a porta " + name_ + ": " + windows::ErrorText(GetLastError()));
    DWORD done = 0;
    // At most 1 MiB per call; the returned count tells the caller how much went out, so the rest
    // can be sent by later calls.
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    if (!WriteFile(impl_->line.Get(), bytes.data(), size, &done, nullptr))
        throw PortError("Erro ao escrever na porta " + name_ + ": " + windows::ErrorText(GetLastError()));
    return done;
}

std::string SerialPort::Read(std::size_t maxBytes, std::chrono::milliseconds timeout) {
    if (!IsOpen()) throw PortError("Porta fechada: " + name_);
    if (maxBytes == 0) return {};
    // Returns as soon as a byte is there, or empty once `timeout` passed with none.
    COMMTIMEOUTS limits{};
    // With both of these at MAXDWORD and a constant in between, ReadFile returns at once with
    // whatever is buffered, or waits for the first byte up to the constant. For example, a 200 ms
    // timeout with nothing arriving gives an empty string after about 200 ms.
    limits.ReadIntervalTimeout = MAXDWORD;
    limits.ReadTotalTimeoutMultiplier = MAXDWORD;
    limits.ReadTotalTimeoutConstant = Milliseconds(timeout);
    if (!SetCommTimeouts(impl_->line.Get(), &limits))
        throw PortError("Erro ao configurar a porta " + name_ + ": " + windows::ErrorText(GetLastError()));
    std::string buffer(std::min<std::size_t>(maxBytes, 1u << 20), '\0');
    DWORD done = 0;
    if (!ReadFile(impl_->line.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &done, nullptr))
        throw PortError("Erro ao ler da porta " + name_ + ": " + windows::ErrorText(GetLastError()));
    // Shrinks the buffer to the bytes actually read; a read that got nothing leaves an empty
    // string.
    buffer.resize(done);
    return buffer;
}

}  // namespace platform
