/*
 * Tests the text formats of the layout. FormataDecimal handles doubles and rtl::Currency, and
 * FormataInteiro pads integers with zeros. FormataDataCFe and FormataHoraCFe write the date and
 * time halves. FiltraValorXml escapes and cleans text values, and AjustaNro applies the
 * street-number rule. Each table-driven case runs its input and puts it in the failure message.
 */
#include <gtest/gtest.h>

#include <limits>

#include "sat/cfe/CFeFormatos.h"
#include "sat/cfe/CFeWAuxiliar.h"
#include "sat/cfe/FiltroXml.h"

namespace cfe {
namespace {

TEST(CFeFormatos, Decimais) {
    struct Caso {
        double valor;
        int casas;
        const char* esperado;
    };
    // Rounding is half away from zero on the written decimal, not on the binary double. 2.675 and
    // 1.005 give 2.68 and 1.01 although both doubles lie just below the half. 999.995 carries into
    // 1000.00, and -0.004 gives 0.00 with no minus sign.
    const Caso casos[] = {
        {12.5, 2, "12.50"},    {1.5, 4, "1.5000"},
        {3.456, 2, "3.46"},    {3.456, 3, "3.456"},
        {0.005, 2, "0.01"},    {0.0049, 2, "0.00"},
        {-0.005, 2, "-0.01"},  {-0.004, 2, "0.00"},
        {0.0165, 4, "0.0165"}, {1234567.891, 2, "1234567.89"},
        {0.07, 2, "0.07"},     {999.995, 2, "1000.00"},
        {2.675, 2, "2.68"},    {1.005, 2, "1.01"},
        {0, 2, "0.00"},        {5, 0, "5"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(FormataDecimal(c.valor, c.casas), c.esperado) << "real " << c.valor;
        // The Currency overload is checked only for cases with two or more places, which leaves
        // out the {5, 0} case.
        if (c.casas >= 2) {
            EXPECT_EQ(FormataDecimal(rtl::Currency::FromDouble(c.valor), c.casas), c.esperado)
                << "money " << c.valor;
        }
    }
    // Very large values are written in full with no exponent; NaN is written as 0.00.
    EXPECT_EQ(FormataDecimal(1e20, 2), "100000000000000000000.00");
    EXPECT_EQ(FormataDecimal(1e-20, 2), "0.00");
    EXPECT_EQ(FormataDecimal(std::numeric_limits<double>::quiet_NaN(), 2), "0.00");
    // Scaled -15 is -0.0015 at four places; rounded to three it becomes -0.002, away from zero.
    EXPECT_EQ(FormataDecimal(rtl::Currency::FromScaled(-15), 3), "-0.002");
}

TEST(CFeFormatos, InteirosDatasEHoras) {
    // The width is a minimum and is never cut: 1234 at width 3 stays 1234. The sign goes before
    // the zeros, so -7 gives -007.
    EXPECT_EQ(FormataInteiro(1, 3), "001");
    EXPECT_EQ(FormataInteiro(35, 2), "35");
    EXPECT_EQ(FormataInteiro(1234, 3), "1234");
    EXPECT_EQ(FormataInteiro(-7, 3), "-007");
    EXPECT_EQ(FormataInteiro(1234567, 8), "01234567");

    // A zero date-time writes an empty date. Exactly midnight writes an empty time, so one second
    // past midnight is the smallest time that is written.
    EXPECT_EQ(FormataDataCFe(0), "");
    EXPECT_EQ(FormataDataCFe(rtl::EncodeDateTime(2016, 9, 2, 14, 30, 15)), "20160902");
    EXPECT_EQ(FormataHoraCFe(rtl::EncodeDateTime(2016, 9, 2, 14, 30, 15)), "143015");
    EXPECT_EQ(FormataHoraCFe(rtl::EncodeDateTime(2016, 9, 2, 0, 0, 0)), "");
    EXPECT_EQ(FormataHoraCFe(rtl::EncodeTime(0, 0, 1)), "000001");
}

// Special XML characters are always escaped. With acentos set, each two-byte sequence in the
// letter cases becomes one plain letter, so 15 sequences give 15 letters. With espacos set, blanks
// are trimmed and squeezed. Every CR, LF or CRLF becomes one ';' whatever espacos says, a tab
// becomes a space, and a backspace is dropped. With acentos off, the multi-byte text passes
// unchanged while & is still escaped.
TEST(CFeFormatos, FiltroDeValores) {
    struct Caso {
        const char* valor;
        bool acentos;
        bool espacos;
        const char* esperado;
    };
    const Caso casos[] = {
        {"A & B <\xC3\xA7>", true, true, "A &amp; B &lt;c&gt;"},
        {"\"aspas\" e 'apostrofo'", true, true, "&quot;aspas&quot; e &#39;apostrofo&#39;"},
        {"\xC3\x80\xC3\x81\xC3\x82\xC3\x83\xC3\x84\xC3\x87\xC3\x88\xC3\x8B\xC3\x8C\xC3\x8F\xC3\x91\xC3\x92"
         "\xC3\x96\xC3\x99\xC3\x9C",
         true, true, "AAAAACEEIINOOUU"},
        {"\xC3\xA0\xC3\xA4\xC3\xA7\xC3\xA9\xC3\xAD\xC3\xB1\xC3\xB3\xC3\xB5\xC3\xBA\xC3\xBC", true, true,
         "aaceinoouu"},
        {"\xC3\x85x\xC2\xBAy\xE2\x82\xACz", true, true, "x y z"},  // Å, º, € are blanks
        {"\xE4\xB8\xAD", true, true, "?"},                         // not in the code page
        {"caf\xE9", true, true, "cafe"},                           // a stray Windows-1252 byte
        {"a\tb", true, true, "a b"},
        {"  muitos    brancos  ", true, true, "muitos brancos"},
        {"  muitos    brancos  ", true, false, "muitos    brancos"},
        {"linha1\r\nlinha2\nlinha3\rfim", true, true, "linha1;linha2;linha3;fim"},
        {"a  \r\n  b", true, false, "a  ;  b"},
        {"\xC3\xA7\xC3\xA3o & c", false, true, "\xC3\xA7\xC3\xA3o &amp; c"},
        {"x\b", true, true, "x"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FiltraValorXml(c.valor, c.acentos, c.espacos), c.esperado) << c.valor;
}

// A number made only of digits is trimmed and padded to three: " 7 " gives 007. Anything with
// letters or a slash, anything longer than three, and an empty value stay as they are, and ajustar
// false leaves the value untouched.
TEST(CFeFormatos, RegraDoNumeroDaRua) {
    struct Caso {
        const char* nro;
        bool ajustar;
        const char* esperado;
    };
    const Caso casos[] = {
        {"5", true, "005"},   {"12", true, "012"},    {" 7 ", true, "007"},
        {"123", true, "123"}, {"1234", true, "1234"}, {"5A", true, "5A"},
        {"S/N", true, "S/N"}, {"", true, ""},         {"5", false, "5"},
    };
    for (const Caso& c : casos) EXPECT_EQ(AjustaNro(c.nro, c.ajustar), c.esperado) << c.nro;
}

}  // namespace
}  // namespace cfe
