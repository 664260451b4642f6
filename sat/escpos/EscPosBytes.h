#pragma once
// Internal helper of the model tables: a byte string from a list of byte values.

#include <initializer_list>
#include <string>

namespace sat::escpos_bytes {

inline std::string B(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

constexpr int ESC = 0x1B, GS = 0x1D, FS = 0x1C, DLE = 0x10, EOT = 0x04, SI = 0x0F, DC2 = 0x12, DC4 = 0x14,
              BEL = 0x07;

}  // namespace sat::escpos_bytes
