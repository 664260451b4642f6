/*
 * Maps the sale's stored numeric tax codes to the CF-e model's enumerations. The maps are small
 * tables of number/option pairs, and Procura searches them linearly, returning empty for a number
 * that is not listed. ICMS situations map to the normal regime's CST or, under Simples Nacional,
 * to a CSOSN. A CSOSN stored as text is accepted only when the layout carries it. PIS and COFINS
 * codes map one to one by number.
 */
#include "issuing/cfe/CodigosTributarios.h"

#include "platform/core/Text.h"

namespace issuing {

namespace {

// One table row: the stored number and the model option it gives.
template <typename E>
struct Codigo {
    int numero;
    E opcao;
};

// The array is taken by reference so that N is known. The first row with a matching number wins,
// and no match, including a negative number, gives empty.
template <typename E, std::size_t N>
std::optional<E> Procura(const Codigo<E> (&tabela)[N], int numero) {
    for (const auto& c : tabela) {
        if (c.numero == numero) return c.opcao;
    }
    return std::nullopt;
}

// Fourteen situations; 00 is stored as 0, so a k of 60 gives cst60 while 15 gives empty.
constexpr Codigo<cfe::TCSTIcms> kCST[] = {
    {0, cfe::cst00},  {10, cfe::cst10}, {20, cfe::cst20}, {30, cfe::cst30}, {40, cfe::cst40},
    {41, cfe::cst41}, {45, cfe::cst45}, {50, cfe::cst50}, {51, cfe::cst51}, {60, cfe::cst60},
    {70, cfe::cst70}, {80, cfe::cst80}, {81, cfe::cst81}, {90, cfe::cst90},
};

// Simples Nacional has no situation per CST; each CST falls to the CSOSN of
// the CF-e that taxes the item alike: taxed in full to 102 (the coupon gives
// no credit, so not 101), exempt and not taxed to 400, tax already paid by
// substitution to 500, every other case to 900.
constexpr Codigo<cfe::TCSOSNIcms> kCSOSN[] = {
    {0, cfe::csosn102},  {10, cfe::csosn900}, {20, cfe::csosn900}, {30, cfe::csosn900}, {40, cfe::csosn400},
    {41, cfe::csosn400}, {45, cfe::csosn900}, {50, cfe::csosn900}, {51, cfe::csosn900}, {60, cfe::csosn500},
    {70, cfe::csosn900}, {80, cfe::csosn900}, {81, cfe::csosn900}, {90, cfe::csosn900},
};

// PIS codes 1 to 9, 49 to 56, 60 to 67, 70 to 75, 98 and 99, thirty-three in all. Numbers in
// between, such as 10, 57 or 68, give empty.
constexpr Codigo<cfe::TCstPis> kPIS[] = {
    {1, cfe::pis01},  {2, cfe::pis02},  {3, cfe::pis03},  {4, cfe::pis04},  {5, cfe::pis05},
    {6, cfe::pis06},  {7, cfe::pis07},  {8, cfe::pis08},  {9, cfe::pis09},  {49, cfe::pis49},
    {50, cfe::pis50}, {51, cfe::pis51}, {52, cfe::pis52}, {53, cfe::pis53}, {54, cfe::pis54},
    {55, cfe::pis55}, {56, cfe::pis56}, {60, cfe::pis60}, {61, cfe::pis61}, {62, cfe::pis62},
    {63, cfe::pis63}, {64, cfe::pis64}, {65, cfe::pis65}, {66, cfe::pis66}, {67, cfe::pis67},
    {70, cfe::pis70}, {71, cfe::pis71}, {72, cfe::pis72}, {73, cfe::pis73}, {74, cfe::pis74},
    {75, cfe::pis75}, {98, cfe::pis98}, {99, cfe::pis99},
};

// Lists the same thirty-three numbers as the PIS table, so a number is valid for both or for
// neither.
constexpr Codigo<cfe::TCstCofins> kCOFINS[] = {
    {1, cfe::cof01},  {2, cfe::cof02},  {3, cfe::cof03},  {4, cfe::cof04},  {5, cfe::cof05},
    {6, cfe::cof06},  {7, cfe::cof07},  {8, cfe::cof08},  {9, cfe::cof09},  {49, cfe::cof49},
    {50, cfe::cof50}, {51, cfe::cof51}, {52, cfe::cof52}, {53, cfe::cof53}, {54, cfe::cof54},
    {55, cfe::cof55}, {56, cfe::cof56}, {60, cfe::cof60}, {61, cfe::cof61}, {62, cfe::cof62},
    {63, cfe::cof63}, {64, cfe::cof64}, {65, cfe::cof65}, {66, cfe::cof66}, {67, cfe::cof67},
    {70, cfe::cof70}, {71, cfe::cof71}, {72, cfe::cof72}, {73, cfe::cof73}, {74, cfe::cof74},
    {75, cfe::cof75}, {98, cfe::cof98}, {99, cfe::cof99},
};

}  // namespace

std::optional<cfe::TCSTIcms> CSTIcms(int k) {
    return Procura(kCST, k);
}

std::optional<cfe::TCSOSNIcms> CSOSNIcms(int k) {
    return Procura(kCSOSN, k);
}

bool TemGrupoNoCFe(cfe::TCSTIcms cst) {
    switch (cst) {
        case cfe::cst00:
        case cfe::cst20:
        case cfe::cst90:
        case cfe::cst40:
        case cfe::cst41:
        case cfe::cst60:
            return true;
        // Every other CST gives false, including ones CSTIcms accepts, such as 10, 30 and 70.
        default:
            return false;
    }
}

std::optional<cfe::TCSOSNIcms> CSOSNDoLeiaute(std::string_view csosn) {
    // Leading and trailing spaces are trimmed, so " 500" is accepted. Otherwise the match is
    // exact, so "0102" gives empty.
    const std::string_view c = platform::Trim(csosn);
    if (c == "101" || c == "102") return cfe::csosn102;
    if (c == "300") return cfe::csosn300;
    if (c == "400") return cfe::csosn400;
    if (c == "500") return cfe::csosn500;
    if (c == "900") return cfe::csosn900;
    return std::nullopt;
}

std::optional<cfe::TCstPis> CstPis(int numero) {
    return Procura(kPIS, numero);
}

std::optional<cfe::TCstCofins> CstCofins(int numero) {
    return Procura(kCOFINS, numero);
}

}  // namespace issuing
