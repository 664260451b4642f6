// The stored PIS and COFINS numbers as the model's codes: every accepted number
// gives the code written with it, every other number from 0 to 100 none.
#include "issuing/cfe/CodigosTributarios.h"

#include <gtest/gtest.h>

#include <set>

#include "sat/cfe/CFeCodes.h"

namespace {

// Pads one digit with a leading zero so the number matches the two-character code ToCode gives: 7
// becomes "07", and 49 stays "49".
std::string DoisDigitos(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

TEST(CodigosTributariosTest, PisAndCofinsCodeOfTheSameNumber) {
    // The accepted numbers are 1 to 9, 49 to 56, 60 to 67, 70 to 75, 98 and 99; each must give
    // both a PIS and a COFINS code.
    std::set<int> aceitos;
    for (int n = 1; n <= 9; ++n) aceitos.insert(n);
    for (int n = 49; n <= 56; ++n) aceitos.insert(n);
    for (int n = 60; n <= 67; ++n) aceitos.insert(n);
    for (int n = 70; n <= 75; ++n) aceitos.insert(n);
    aceitos.insert(98);
    aceitos.insert(99);
    // Running from -1 to 100 reaches both ends and every gap (0, 10 to 48, 57 to 59, 68, 69, 76 to
    // 97, 100), where neither function may give a code.
    for (int n = -1; n <= 100; ++n) {
        const auto pis = issuing::CstPis(n);
        const auto cofins = issuing::CstCofins(n);
        if (aceitos.count(n) == 0) {
            EXPECT_FALSE(pis.has_value()) << n;
            EXPECT_FALSE(cofins.has_value()) << n;
            continue;
        }
        // ASSERT stops at the first accepted number without a code, before the optional is
        // dereferenced below.
        ASSERT_TRUE(pis.has_value()) << n;
        ASSERT_TRUE(cofins.has_value()) << n;
        EXPECT_EQ(cfe::ToCode(*pis), DoisDigitos(n));
        EXPECT_EQ(cfe::ToCode(*cofins), DoisDigitos(n));
    }
}

TEST(CodigosTributariosTest, IcmsSituationOutsideTheTableHasNoCode) {
    // Each of these situations must give neither a CST nor a CSOSN of the CF-e.
    for (int k : {-1, 1, 2, 11, 42, 60 + 1, 91, 100}) {
        EXPECT_FALSE(issuing::CSTIcms(k).has_value()) << k;
        EXPECT_FALSE(issuing::CSOSNIcms(k).has_value()) << k;
    }
}

}  // namespace
