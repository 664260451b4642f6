/*
 * Turns a port name into a PortAddress using string checks only. ParsePortName uppercases a copy
 * for the prefix tests and sends TCP names to ParseTcp. Other names go through the hook, COM,
 * terminal, text-file and file cases in turn, and the first match wins. ComNumber supplies the
 * digit rule shared by COM and LPT names.
 */
#include "platform/ports/PortAddress.h"

#include <charconv>

#include "platform/core/Text.h"
#include "platform/ports/PortError.h"

namespace platform {
namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// "COM3" -> 3; 0 when the text after COM is not a number from 1 to 256.
int ComNumber(std::string_view upperName) {
    // The caller has already matched a three-letter prefix. For "COM" alone the digits are empty
    // and from_chars fails, giving 0; "COM05" gives 5, while "COM3A" and "COM257" give 0.
    std::string_view digits = upperName.substr(3);
    int n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc() || end != digits.data() + digits.size() || n < 1 || n > 256) return 0;
    return n;
}

PortAddress ParseTcp(std::string_view name) {
    PortAddress a;
    a.kind = PortKind::Tcp;
    a.name = std::string(name);
    // Skipping four characters drops the TCP: prefix in whatever case it was typed, and the host
    // keeps the user's own case.
    std::string_view rest = name.substr(4);
    std::string_view portText;
    if (StartsWith(rest, "[")) {  // [IPv6]:port
        auto close = rest.find(']');
        if (close == std::string_view::npos) throw PortError("Endereço TCP inválido na porta: " + a.name);
        a.host = std::string(rest.substr(1, close - 1));
        std::string_view after = rest.substr(close + 1);
        if (StartsWith(after, ":"))
            portText = after.substr(1);
        else if (!after.empty())
            throw PortError("Endereço TCP inválido na porta: " + a.name);
    } else {
        auto colon = rest.rfind(':');
        if (colon != std::string_view::npos && rest.find(':') == colon) {
            a.host = std::string(rest.substr(0, colon));
            portText = rest.substr(colon + 1);
        } else {
            a.host = std::string(rest);  // no port (or a bare IPv6 address)
        }
    }
    if (a.host.empty()) throw PortError("Endereço TCP ausente na porta: " + a.name);
    // An empty port text, as in "TCP:host:" or "TCP:[::1]", keeps the default 9100.
    if (!portText.empty()) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
        if (ec != std::errc() || end != portText.data() + portText.size() || value == 0 || value > 65535)
            throw PortError("Número de porta TCP inválido em: " + a.name);
        a.tcpPort = static_cast<std::uint16_t>(value);
    }
    return a;
}

}  // namespace

PortAddress ParsePortName(std::string_view name) {
    if (name.empty()) throw PortError("Porta não definida");
    const std::string upper = AsciiUpper(name);
    PortAddress a;
    a.name = std::string(name);

    // Hook names are tested before COM, so "USBCOM1" is a hook port, and any name that starts with
    // COM must carry a valid number, even one ending in .TXT.
    if (StartsWith(upper, "TCP:")) return ParseTcp(name);
    if (StartsWith(upper, "USB") || StartsWith(upper, "DLL")) {
        a.kind = PortKind::Hook;
        return a;
    }
    std::string_view com = upper;
    if (StartsWith(com, "\\\\.\\")) com.remove_prefix(4);
    if (StartsWith(com, "COM")) {
        int n = ComNumber(com);
        if (n == 0) throw PortError("Porta serial inválida: " + a.name + " (use COM1, COM2, ...)");
        a.kind = PortKind::Serial;
#ifdef _WIN32
        // The device namespace reaches COM10 and above too, which the bare name does not.
        a.path = "\\\\.\\COM" + std::to_string(n);
#else
        a.path = "/dev/ttyS" + std::to_string(n - 1);
#endif
        return a;
    }
    // This test uses the name as typed, so only lowercase /dev paths count as terminals.
    if (StartsWith(name, "/dev/tty") || StartsWith(name, "/dev/pts/")) {
        a.kind = PortKind::Serial;
        a.path = a.name;
        return a;
    }
    if (EndsWith(upper, ".TXT")) {
        a.kind = PortKind::TextFile;
        a.path = a.name;
        return a;
    }
    a.kind = PortKind::File;
    a.path = a.name;
#ifndef _WIN32
    // Windows opens LPTn by its own name.
    if (StartsWith(upper, "LPT") && upper.size() > 3) {
        int n = ComNumber(upper);  // same digit rule as COM
        if (n > 0) a.path = "/dev/lp" + std::to_string(n - 1);
    }
#endif
    return a;
}

}  // namespace platform
