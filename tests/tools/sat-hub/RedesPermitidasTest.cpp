// CLIENTES: which peers may call the hub.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/sat-hub/RedesPermitidas.h"

namespace {

// Checks the parser of the CLIENTES list. It reads comma-separated IPv4 networks with an optional
// prefix length and the entry ::1; a bare address admits that address, and spaces around entries
// are ignored. Peers are given as text, and a list that cannot be parsed throws when the object is
// built.
TEST(RedesPermitidasTest, PeersInsideAndOutsideTheNetworks) {
    struct Caso {
        const char* clientes;
        const char* endereco;
        bool permite;
    } casos[] = {
        {"127.0.0.0/8,::1", "127.0.0.1", true},
        {"127.0.0.0/8,::1", "127.0.0.2", true},
        {"127.0.0.0/8,::1", "::1", true},
        {"127.0.0.0/8,::1", "::ffff:127.0.0.1", true},
        {"127.0.0.0/8,::1", "192.168.0.10", false},
        {"127.0.0.0/8", "::1", false},
        {"192.168.10.0/24", "192.168.10.254", true},
        {"192.168.10.0/24", "192.168.11.1", false},
        {" 10.0.0.5 , 127.0.0.2/32", "127.0.0.2", true},
        {"10.0.0.5,127.0.0.2/32", "127.0.0.1", false},
        {"10.0.0.5", "10.0.0.5", true},
        {"0.0.0.0/0", "203.0.113.9", true},
        {"", "127.0.0.1", false},
        {"127.0.0.0/8", "nome", false},
        {"127.0.0.0/8", "127.0.0.1.5", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(sathub::RedesPermitidas(c.clientes).Permite(c.endereco), c.permite)
            << c.clientes << " <- " << c.endereco;
}

TEST(RedesPermitidasTest, AnEntryThatIsNoNetworkStopsTheStart) {
    // Each of these throws std::runtime_error: a prefix over 32, a three-part network, an octet
    // over 255, a name, an empty prefix and fe80::1.
    for (const char* lista : {"127.0.0.0/33", "127.0.0/8", "256.0.0.1", "loja", "10.0.0.1/", "fe80::1"})
        EXPECT_THROW(sathub::RedesPermitidas{lista}, std::runtime_error) << lista;
}

}  // namespace
