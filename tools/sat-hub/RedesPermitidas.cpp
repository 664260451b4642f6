/*
 * Parses the CLIENTES list once into IPv4 base and mask pairs plus a flag for "::1". Permite then
 * tests each peer address against them. Any entry that is not a well-formed network throws in the
 * constructor, so the hub never runs with a partly read list.
 */
#include "tools/sat-hub/RedesPermitidas.h"

#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/core/Text.h"

namespace sathub {

namespace {

// Allows at most three digits, so v cannot overflow. "010" gives 10, and "256" with maximo 255
// fails.
std::optional<unsigned> Numero(std::string_view s, unsigned maximo) {
    if (s.empty() || s.size() > 3) return std::nullopt;
    unsigned v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v > maximo) return std::nullopt;
    return v;
}

std::optional<std::uint32_t> Ipv4(std::string_view s) {
    std::uint32_t ip = 0;
    for (int parte = 0; parte < 4; ++parte) {
        const auto ponto = s.find('.');
        // The first three parts must end in a dot and the last must not. "1.2.3" fails at part 2,
        // and in "1.2.3.4.5" part 3 fails because "4.5" still holds a dot.
        if ((parte < 3) == (ponto == std::string_view::npos)) return std::nullopt;
        const auto octeto = Numero(s.substr(0, ponto), 255);
        if (!octeto) return std::nullopt;
        ip = (ip << 8) | *octeto;
        s = parte < 3 ? s.substr(ponto + 1) : std::string_view{};
    }
    return ip;
}

}  // namespace

RedesPermitidas::RedesPermitidas(const std::string& lista) {
    std::string_view resto = lista;
    while (!resto.empty()) {
        const auto virgula = resto.find(',');
        const std::string_view item = platform::TrimBlanksAndTabs(resto.substr(0, virgula));
        resto = virgula == std::string_view::npos ? std::string_view{} : resto.substr(virgula + 1);
        // Blank items are skipped, so a trailing comma or ", ," is accepted.
        if (item.empty()) continue;
        // Only these two spellings of the IPv6 loopback are known. Any other IPv6 entry fails Ipv4
        // and throws.
        if (item == "::1" || item == "::1/128") {
            loopbackIpv6_ = true;
            continue;
        }
        const auto barra = item.find('/');
        const auto ip = Ipv4(item.substr(0, barra));
        const auto bits = barra == std::string_view::npos ? std::optional<unsigned>(32)
                                                          : Numero(item.substr(barra + 1), 32);
        if (!ip || !bits)
            throw std::runtime_error("CLIENTES: \"" + std::string(item) +
                                     "\" não é uma rede; use ENDERECO/BITS, por exemplo 192.168.0.0/24");
        const std::uint32_t mascara = *bits == 0 ? 0 : ~std::uint32_t{0} << (32 - *bits);
        redes_.push_back({*ip & mascara, mascara});
    }
}

bool RedesPermitidas::Permite(const std::string& endereco) const {
    std::string_view e = endereco;
    if (e == "::1") return loopbackIpv6_;
    // An IPv4-mapped peer is tested by its IPv4 part. Every other IPv6 address fails Ipv4 below
    // and is refused.
    if (e.rfind("::ffff:", 0) == 0) e.remove_prefix(7);
    const auto ip = Ipv4(e);
    if (!ip) return false;
    for (const Rede& r : redes_)
        if ((*ip & r.mascara) == r.base) return true;
    return false;
}

}  // namespace sathub
