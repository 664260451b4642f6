/*
 * Tests TCFeCancR, which reads cancellation XML into a TCFeCanc passed by reference when LerXml
 * runs. A device fixture is checked field by field. A short text shows that reading first resets
 * the whole document. A time that does not convert shows that reading stops with ECFeErro but
 * keeps what was already stored. Fixture loads files from the CFE_READER_FIXTURES folder, and
 * Partes turns a TDateTime into a tuple that can be compared exactly.
 */
#include "sat/cfe/CFeCancR.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

#include "sat/cfe/CFeCanc.h"
#include "sat/cfe/CFeErro.h"

namespace cfe {
namespace {

// The file is read in binary so its bytes reach the reader unchanged; a missing file throws
// runtime_error instead of giving an empty text.
std::string Fixture(const std::string& nome) {
    std::ifstream arquivo(std::filesystem::path(CFE_READER_FIXTURES) / nome, std::ios::binary);
    if (!arquivo) throw std::runtime_error("fixture ausente: " + nome);
    return {std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>()};
}

// A tuple from year to second compares date-times without floating-point error and prints readable
// parts when a check fails.
auto Partes(rtl::TDateTime valor) {
    const rtl::DateTimeParts p = rtl::DecodeDateTime(valor);
    return std::tuple(p.year, p.month, p.day, p.hour, p.minute, p.second);
}

TEST(CFeCancRTest, CancelamentoDoEquipamentoCampoACampo) {
    TCFeCanc canc;
    // These stale values must be replaced: xNome by the fixture's name, and obsFisco must end with
    // exactly one entry, not two.
    canc.Emit.xNome = "antigo";
    canc.InfAdic.obsFisco.New().xCampo = "antigo";
    ASSERT_TRUE(TCFeCancR(canc, Fixture("cfecanc-autorizado.xml")).LerXml());

    EXPECT_EQ(canc.infCFe.ID, "35240508272582000177599000040190001245177314");
    EXPECT_DOUBLE_EQ(canc.infCFe.versao, 0.08);
    EXPECT_EQ(canc.infCFe.chCanc, "CFe35240508272582000177599000040190001234829170");
    // infCFe carries its own emission date-time (10:15:22), separate from ide's (10:20:03).
    EXPECT_EQ(Partes(canc.infCFe.DataHoraEmissao()), std::tuple(2024, 5, 14, 10, 15, 22));

    EXPECT_EQ(canc.ide.cUF, 35);
    EXPECT_EQ(canc.ide.cNF, 517731);
    EXPECT_EQ(canc.ide.modelo, 59);
    EXPECT_EQ(canc.ide.nserieSAT, 900004019);
    EXPECT_EQ(canc.ide.nCFe, 124);
    EXPECT_EQ(Partes(canc.ide.DataHoraEmissao()), std::tuple(2024, 5, 14, 10, 20, 3));
    EXPECT_EQ(canc.ide.cDV, 4);
    EXPECT_EQ(canc.ide.CNPJ, "16004385000103");
    // Both signatures are checked by length only, 344 characters each.
    EXPECT_EQ(canc.ide.signAC.size(), 344u);
    EXPECT_EQ(canc.ide.assinaturaQRCODE.size(), 344u);
    EXPECT_EQ(canc.ide.numeroCaixa, 2);

    EXPECT_EQ(canc.Emit.CNPJ, "08272582000177");
    EXPECT_EQ(canc.Emit.xNome, "MERCEARIA S\xC3\x83O JO\xC3\x83O LTDA");
    EXPECT_EQ(canc.Emit.xFant, "MERCEARIA S&J");
    EXPECT_EQ(canc.Emit.IE, "111111111119");
    EXPECT_EQ(canc.Emit.IM, "12345");
    EXPECT_EQ(canc.Emit.EnderEmit.nro, "045");
    EXPECT_EQ(canc.Emit.EnderEmit.CEP, 1310100);
    EXPECT_EQ(canc.Dest.CNPJCPF, "12345678909");
    EXPECT_EQ(canc.Total.vCFe, rtl::Currency::FromDouble(123.11));
    ASSERT_EQ(canc.InfAdic.obsFisco.Count(), 1u);
    EXPECT_EQ(canc.InfAdic.obsFisco[0].xCampo, "xCampo1");
    EXPECT_EQ(canc.InfAdic.obsFisco[0].xTexto, "xTexto1");

    EXPECT_EQ(canc.Signature.URI, "#CFe35240508272582000177599000040190001245177314");
    EXPECT_TRUE(canc.Signature.Completa());
}

TEST(CFeCancRTest, SempreLimpaODocumentoAntes) {
    TCFeCanc canc;
    canc.Emit.xNome = "LOJA";
    canc.ide.numeroCaixa = 3;
    // Emit and numeroCaixa are absent from this text, so getting back an empty name and 0 shows
    // that LerXml clears the whole document before parsing.
    TCFeCancR(canc, "<CFeCanc><infCFe chCanc=\"CFe1\"><ide><CNPJ>1</CNPJ></ide></infCFe></CFeCanc>").LerXml();
    EXPECT_EQ(canc.infCFe.chCanc, "CFe1");
    EXPECT_EQ(canc.ide.CNPJ, "1");
    EXPECT_EQ(canc.Emit.xNome, "");
    EXPECT_EQ(canc.ide.numeroCaixa, 0);
}

TEST(CFeCancRTest, HoraQueNaoConverteInterrompe) {
    TCFeCanc canc;
    EXPECT_THROW(
        TCFeCancR(canc,
                  "<CFeCanc><infCFe Id=\"CFe9\" chCanc=\"CFe1\"><hEmi>99</hEmi><ide/></infCFe></CFeCanc>")
            .LerXml(),
        ECFeErro);
    // The Id attribute, with its CFe prefix removed, was stored before hEmi failed to convert, so
    // a partial result stays after the throw.
    EXPECT_EQ(canc.infCFe.ID, "9");
}

}  // namespace
}  // namespace cfe
