/*
 * Opens a terminal device and sets it up from SerialSettings. Open checks that the device is a
 * terminal, then Configure turns the settings into a raw termios setup. Only after that is the
 * descriptor stored in Impl, so Read and Write, which both need an open port, see only a
 * configured line. Unsupported speeds or data bits throw PortError before anything is applied to
 * the device.
 */
#include "platform/ports/SerialPort.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/ports/PortError.h"
#include "platform/ports/posix/UniqueFd.h"

namespace platform {
namespace {

// Only the listed standard rates map to termios speed constants; any other rate, such as 14400,
// throws.
speed_t SpeedOf(int baud, const std::string& name) {
    switch (baud) {
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        case 230400:
            return B230400;
        default:
            break;
    }
    throw PortError("Velocidade serial não suportada na porta " + name + ": " + std::to_string(baud));
}

tcflag_t DataBitsOf(int bits, const std::string& name) {
    switch (bits) {
        case 5:
            return CS5;
        case 6:
            return CS6;
        case 7:
            return CS7;
        case 8:
            return CS8;
        default:
            break;
    }
    throw PortError("Bits de dados inválidos na porta " + name + ": " + std::to_string(bits));
}

void Configure(int fd, const SerialSettings& s, const std::string& name) {
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        throw PortError("Erro ao ler a configuração da porta " + name + ": " + posix::ErrnoText(errno));
    ::cfmakeraw(&t);
    speed_t speed = SpeedOf(s.baud, name);
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
    // Clearing these bits first stops a size, parity, stop-bit or flow setting left by an earlier
    // user of the line from carrying over.
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CMSPAR);
    // CLOCAL makes the line ignore the modem status lines, and CREAD turns on the receiver that
    // Read depends on.
    t.c_cflag |= DataBitsOf(s.dataBits, name) | CLOCAL | CREAD;
    switch (s.parity) {
        case SerialParity::None:
            break;
        case SerialParity::Odd:
            t.c_cflag |= PARENB | PARODD;
            break;
        case SerialParity::Even:
            t.c_cflag |= PARENB;
            break;
        // With PARENB, CMSPAR fixes the parity bit: it is 1 with PARODD (mark) and 0 without it
        // (space).
        case SerialParity::Mark:
            t.c_cflag |= PARENB | PARODD | CMSPAR;
            break;
        case SerialParity::Space:
            t.c_cflag |= PARENB | CMSPAR;
            break;
    }
    // termios has no 1.5 stop bits; two is the nearest the line can do.
    if (s.stopBits != SerialStopBits::One) t.c_cflag |= CSTOPB;
    // Software flow control is cleared before XonXoff may turn it back on, so the other handshakes
    // run without it.
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    if (s.handshake == SerialHandshake::XonXoff) t.c_iflag |= IXON | IXOFF;
    // DTR/DSR has no termios flag; RTS/CTS is the hardware flow control Linux drivers offer.
    if (s.handshake == SerialHandshake::RtsCts || s.handshake == SerialHandshake::DtrDsr)
        t.c_cflag |= CRTSCTS;
    // With VMIN and VTIME both 0, a read returns at once with whatever has arrived, and the
    // waiting is left to the time-out passed to ReadFd.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &t) != 0)
        throw PortError("Erro ao configurar a porta " + name + ": " + posix::ErrnoText(errno));
}

}  // namespace

struct SerialPort::Impl {
    posix::UniqueFd fd;
};

SerialPort::SerialPort(std::string name, std::string devicePath, SerialSettings settings)
    : name_(std::move(name)),
      devicePath_(std::move(devicePath)),
      settings_(settings),
      impl_(std::make_unique<Impl>()) {}

SerialPort::~SerialPort() = default;

void SerialPort::Open() {
    if (IsOpen()) return;
    // O_NOCTTY stops the device from becoming the process's controlling terminal, and O_NONBLOCK
    // keeps the open from waiting for the carrier line.
    posix::UniqueFd fd(::open(devicePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid())
        throw PortError("Erro ao abrir a porta " + name_ + " (" + devicePath_ +
                        "): " + posix::ErrnoText(errno));
    if (!::isatty(fd.Get()))
        throw PortError("A porta " + name_ + " (" + devicePath_ + ") não é uma porta serial");
    Configure(fd.Get(), settings_, name_);
    // A throw from the checks above leaves impl_ empty, so the port stays closed.
    impl_->fd = std::move(fd);
}

void SerialPort::Close() noexcept {
    impl_->fd.Reset();
}

bool SerialPort::IsOpen() const {
    return impl_->fd.Valid();
}

std::size_t SerialPort::Write(std::string_view bytes, std::chrono::milliseconds timeout) {
    if (!IsOpen()) throw PortError("Porta fechada: " + name_);
    return posix::WriteFd(impl_->fd.Get(), bytes, timeout, name_, false);
}

std::string SerialPort::Read(std::size_t maxBytes, std::chrono::milliseconds timeout) {
    if (!IsOpen()) throw PortError("Porta fechada: " + name_);
    return posix::ReadFd(impl_->fd.Get(), maxBytes, timeout, name_, false);
}

}  // namespace platform
