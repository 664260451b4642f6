#pragma once
// The client networks allowed to call the hub (CLIENTES): IPv4 networks as
// address/bits ("127.0.0.0/8", "192.168.10.0/24", a bare address is /32) and
// the IPv6 loopback "::1". An IPv4 peer seen as "::ffff:a.b.c.d" counts as a.b.c.d.

#include <cstdint>
#include <string>
#include <vector>

namespace sathub {

class RedesPermitidas {
  public:
    // Throws std::runtime_error naming the entry that is not a network.
    explicit RedesPermitidas(const std::string& lista);

    bool Permite(const std::string& endereco) const;

  private:
    struct Rede {
        std::uint32_t base;
        std::uint32_t mascara;
    };
    std::vector<Rede> redes_;
    bool loopbackIpv6_ = false;
};

}  // namespace sathub
