/*
 * Checks SoftInt128 against the compiler's built-in __int128, and only where that type exists. It
 * multiplies every pair of sample int64 values and compares the quotient, the remainder, a
 * comparison and a sum, the arithmetic results cast back to int64. Without __int128 the file
 * defines no test.
 */
#include "tools/sat-emulator/Wide.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace satemu {
namespace {

#if defined(__SIZEOF_INT128__)
// The 32-bit builds compute amounts with SoftInt128: it must give what the built-in type gives.
TEST(SoftInt128, AgreesWithTheBuiltInType) {
    // The samples stop at INT64_MIN + 1, so negating any of them stays in range. Their pairwise
    // products stay within 128 bits.
    const std::int64_t values[] = {0,
                                   1,
                                   -1,
                                   7,
                                   -7,
                                   100,
                                   99999999,
                                   -99999999,
                                   4294967296,
                                   -4294967296,
                                   999999999999999,
                                   INT64_MAX,
                                   INT64_MIN + 1};
    // Divisors of both signs check that division truncates toward zero and that the remainder
    // takes the dividend's sign, as the built-in type does: -7 / 10 gives 0 and -7 % 10 gives -7.
    const std::int64_t divisors[] = {1, -1, 3, 10, -10, 100, 1000000, 99999999999, INT64_MAX};
    for (std::int64_t a : values)
        for (std::int64_t b : values) {
            const __int128 product = static_cast<__int128>(a) * b;
            const SoftInt128 soft = SoftInt128(a) * SoftInt128(b);
            for (std::int64_t d : divisors) {
                // The cast keeps only the low 64 bits, so a quotient wider than that, such as
                // INT64_MAX * INT64_MAX / 1, is compared by its low half.
                ASSERT_EQ(static_cast<std::int64_t>(soft / d), static_cast<std::int64_t>(product / d))
                    << a << " * " << b << " / " << d;
                ASSERT_EQ(static_cast<std::int64_t>(soft % d), static_cast<std::int64_t>(product % d))
                    << a << " * " << b << " % " << d;
                // This comparison runs on the full 128-bit values, so it also covers products far
                // above any 64-bit value.
                ASSERT_EQ(soft >= SoftInt128(d), product >= d);
            }
            ASSERT_EQ(static_cast<std::int64_t>(soft + SoftInt128(a)),
                      static_cast<std::int64_t>(product + a));
        }
}
#endif

}  // namespace
}  // namespace satemu
