/*
 * Checks CNPJValido, CPFValido and GTINValido against one table of function pointer, digit string
 * and expected result. Each row either changes one check digit, a length, or a character, or uses
 * a repeated-digit number. Valid GTINs of 8, 12, 13 and 14 digits are included.
 */
#include "sat/cfe/DocumentosFiscais.h"

#include <gtest/gtest.h>

namespace cfe {
namespace {

// "0000000000017" is accepted: its only nonzero digit, 1, sits next to the check digit and has
// weight 3. The sum is 3, so the check digit is 10 − 3 = 7. The same string ending in 7 after all
// zeros fails because its check digit should be 0.
TEST(DocumentosFiscais, CheckDigitsOfCnpjCpfAndGtin) {
    const struct {
        bool (*valido)(std::string_view);
        const char* digitos;
        bool esperado;
    } casos[] = {
        {CNPJValido, "47351928000184", true},  {CNPJValido, "47351928000185", false},
        {CNPJValido, "4735192800018", false},  {CNPJValido, "00000000000000", false},
        {CNPJValido, "4735192800018a", false}, {CNPJValido, "11222333000181", true},
        {CPFValido, "52998224725", true},      {CPFValido, "52998224724", false},
        {CPFValido, "11111111111", false},     {CPFValido, "5299822472", false},
        {CPFValido, "12345678909", true},      {GTINValido, "7891000315507", true},
        {GTINValido, "7891000315508", false},  {GTINValido, "0000000000007", false},
        {GTINValido, "0000000000017", true},   {GTINValido, "96385074", true},
        {GTINValido, "96385075", false},       {GTINValido, "036000291452", true},
        {GTINValido, "17891000315504", true},  {GTINValido, "17891000315505", false},
        {GTINValido, "789100031550", false},   {GTINValido, "", false},
        {GTINValido, "789100031550X", false},
    };
    // The streamed digits name the failing row, since the loop alone would not show which row it
    // was.
    for (const auto& c : casos) EXPECT_EQ(c.valido(c.digitos), c.esperado) << c.digitos;
}

}  // namespace
}  // namespace cfe
