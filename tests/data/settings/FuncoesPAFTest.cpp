/*
 * Tests how TFuncoesPAF fills its settings fields from ArqVerifica.ini in a temporary folder and
 * from database callbacks. Each test sets up a FakeBanco and may write the ini as Windows-1252
 * bytes; it then constructs the object and calls LeArquivoINI through Read. With no file, the
 * printer settings come from the CONFIG_PDV callback and the nozzle table is not touched. With a
 * file, every key is read with a default, and the nozzle table is cleared and refilled from
 * [POSTO] entries up to the BICOS_ABASTEC count. Serial, GT and nozzle values are stored encoded
 * with kChaveArqVerifica.
 */
#include "data/settings/FuncoesPAF.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "data/settings/IniFile.h"
#include "data/util/Library.h"
#include "platform/core/CodePage.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace {

using settings::Bico;
using settings::ConfigPdv;
using settings::TFuncoesPAF;

// A database stand-in: a CONFIG_PDV row (or none), a BICOS_ABASTEC row count
// and the nozzle table as a vector.
struct FakeBanco {
    // Empty means no CONFIG_PDV row; with no file the printer fields then stay empty or zero.
    std::optional<ConfigPdv> configPdv;
    // Row count returned by the second callback, contaBicos; the nozzle step looks at [POSTO]
    // entries 1 to this count, so 4 leaves entry 5 unread.
    int bicos = 0;
    std::vector<Bico> tabela{{9, 9, "99"}};  // a row left from before: emptied by the read
    // Counts CONFIG_PDV reads, telling which path ran: 1 when the file is absent, 0 when it
    // exists, even empty.
    int configPdvReads = 0;

    // Each lambda captures this, so banco_ must outlive any TFuncoesPAF given these callbacks; the
    // fixture keeps it as a member for that reason.
    settings::FuncoesPAFBanco Banco() {
        return {[this] {
                    ++configPdvReads;
                    return configPdv;
                },
                [this] { return bicos; }, [this] { tabela.clear(); },
                [this](const Bico& b) { tabela.push_back(b); }};
    }
};

// Encodes text with the same key the reader decodes with, so a test can write a value and compare
// the plain text it gets back.
std::string Scrambled(const std::string& text) {
    return util::CodificaTexto(text, settings::kChaveArqVerifica);
}

class FuncoesPAFTest : public ::testing::Test {
  protected:
    // The file as the suite's Windows programs keep it: Windows-1252 bytes.
    void WriteIni(const std::string& text) {
        // ArqVerifica.ini in the folder given to the constructor is the file LeArquivoINI reads;
        // values such as Cartão must come back as UTF-8 after the Windows-1252 round trip.
        WriteBytes(folder_ / "ArqVerifica.ini", platform::FromUtf8(text, platform::CodePage::Cp1252));
    }
    // A fresh object each call, so looping tests rewrite the file and read again; banco_'s counter
    // and table carry over between reads.
    std::unique_ptr<TFuncoesPAF> Read() {
        auto paf = std::make_unique<TFuncoesPAF>(banco_.Banco(), folder_.Path());
        paf->LeArquivoINI();
        return paf;
    }
    TempFolder folder_;
    FakeBanco banco_;
};

// Construction alone reads nothing: strings are empty, numbers zero, flags false and
// sCdsControleDoc null.
TEST_F(FuncoesPAFTest, CrieInstanciaStartsEmpty) {
    const TFuncoesPAF paf(banco_.Banco(), folder_.Path());
    EXPECT_EQ(paf.gCaixa, "");
    EXPECT_EQ(paf.gBaudRateECF, 0);
    EXPECT_FALSE(paf.gHardFlowECF);
    EXPECT_EQ(paf.gDecimais, 0);
    EXPECT_EQ(paf.gMascaraDec, "");
    EXPECT_EQ(paf.sCdsControleDoc, nullptr);
    EXPECT_EQ(paf.ExecutableDirectory(), folder_.Path());
}

// Without a file, gGT is "0" and gDAVPV, gPosto and gRestaurante are true, while an empty file
// gives "" and false for these.
TEST_F(FuncoesPAFTest, NoFileAndEmptyConfigPdv) {
    const auto paf = Read();
    EXPECT_EQ(banco_.configPdvReads, 1);
    EXPECT_EQ(paf->gPortaECF, "");
    EXPECT_EQ(paf->gModeloECF, 0);
    EXPECT_EQ(paf->gBaudRateECF, 0);
    EXPECT_EQ(paf->gDataBitsECF, 0);
    EXPECT_EQ(paf->gHandShakingECF, 0);
    EXPECT_FALSE(paf->gHardFlowECF);
    EXPECT_FALSE(paf->gSoftFlowECF);
    EXPECT_EQ(paf->gSerial, "");
    EXPECT_EQ(paf->gGT, "0");
    EXPECT_TRUE(paf->gDAVPV);
    EXPECT_TRUE(paf->gPosto);
    EXPECT_TRUE(paf->gRestaurante);
    EXPECT_EQ(paf->gCaixa, "");
    EXPECT_EQ(paf->gDecimais, 0);
    EXPECT_EQ(paf->gFormatoDec, "");
    EXPECT_EQ(paf->gMascaraDec, "");
    EXPECT_FALSE(paf->sTEFViaUnica);
    ASSERT_EQ(banco_.tabela.size(), 1u);                                 // nozzle table left as it was
    EXPECT_FALSE(std::filesystem::exists(folder_ / "ArqVerifica.ini"));  // never written
}

TEST_F(FuncoesPAFTest, NoFileTakesThePrinterFromConfigPdv) {
    // Fields map in order: port, model, baud, data bits, parity, stop bits, handshaking, hard
    // flow, soft flow.
    banco_.configPdv = ConfigPdv{"COM3", 5, 115200, 7, 2, 1, 3, true, false};
    const auto paf = Read();
    EXPECT_EQ(paf->gPortaECF, "COM3");
    EXPECT_EQ(paf->gModeloECF, 5);
    EXPECT_EQ(paf->gBaudRateECF, 115200);
    EXPECT_EQ(paf->gDataBitsECF, 7);
    EXPECT_EQ(paf->gParityECF, 2);
    EXPECT_EQ(paf->gStopBitsECF, 1);
    EXPECT_EQ(paf->gHandShakingECF, 3);
    EXPECT_TRUE(paf->gHardFlowECF);
    EXPECT_FALSE(paf->gSoftFlowECF);
    EXPECT_EQ(paf->gGT, "0");
}

TEST_F(FuncoesPAFTest, EmptyFileGivesTheDefaults) {
    // An existing but empty file still takes the file path: CONFIG_PDV is not read, each key takes
    // its default, and the nozzle table is cleared even with 0 rows counted.
    WriteIni("");
    const auto paf = Read();
    EXPECT_EQ(banco_.configPdvReads, 0);
    EXPECT_EQ(paf->gBaudRateECF, 9600);
    EXPECT_EQ(paf->gDataBitsECF, 8);
    EXPECT_EQ(paf->gHandShakingECF, 2);
    EXPECT_TRUE(paf->gHardFlowECF);
    EXPECT_FALSE(paf->gSoftFlowECF);
    EXPECT_TRUE(paf->sTEFViaUnica);
    EXPECT_TRUE(paf->gVerEstadoECF);
    EXPECT_FALSE(paf->gTEF);
    EXPECT_FALSE(paf->gBalAtiva);
    EXPECT_FALSE(paf->gDAVPV);
    EXPECT_EQ(paf->gNumDigito, 5);
    EXPECT_EQ(paf->gPathTEF, "C:\\Tef_Dial\\");
    EXPECT_EQ(paf->gCodNacional, "0");
    EXPECT_EQ(paf->gAbastCupom, 2);
    EXPECT_EQ(paf->gSerial, "");
    EXPECT_EQ(paf->gGT, "");
    EXPECT_EQ(paf->gDecimais, 2);
    EXPECT_EQ(paf->gFormatoDec, "0.00");
    EXPECT_EQ(paf->gMascaraDec, "###,###,###,##0.00");
    EXPECT_TRUE(banco_.tabela.empty());  // emptied, no BICOS_ABASTEC rows
}

TEST_F(FuncoesPAFTest, ReadsEveryKey) {
    // Serial has spaces inside the encoded text and GTECF has spaces around it. Both read back
    // without them, so trimming applies before and after decoding. DATABITIS is spelt as the
    // reader expects it. VIAS=0 turns sTEFViaUnica off, and VALOR_SANGRIA uses a comma decimal.
    WriteIni(
        "[PAFECF]\r\nSerial=" + Scrambled("  BE0910101000112  ") + "\r\nGTECF= " + Scrambled("12345,67") +
        " \r\nModelo=4\r\nPorta=COM2\r\nBaudRate=19200\r\nDataBitsECF=7\r\nParityECF=1\r\nStopBitsECF=2\r\n"
        "HandShakingECF=0\r\nHardFlowECF=0\r\nSoftFlowECF=1\r\nCAIXA=003\r\nPATHMENUFISCAL=C:\\Menu\r\n"
        "[BALANCA]\r\nMODELO=1\r\nHANDSHAKE=2\r\nPARITY=3\r\nSTOPBITS=4\r\nDATABITIS=8\r\nBAUDRATE=2400\r\n"
        "PORTASERIAL=COM4\r\nDIGITOVERIFICADOR=S\r\nATIVA=1\r\nNUMDIGITOSCODIGO=6\r\n"
        "[FORMAPAGTO]\r\nDINHEIRO=Dinheiro\r\nCARTAO=Cartão\r\nCHEQUE=Cheque\r\nNP=Nota\r\nCARNE=Carnê\r\n"
        "BOLETO=Boleto\r\nOUTROS=Outros\r\nCONVENIO=Convênio\r\n"
        "[TEF]\r\nTEF=1\r\nPathTEFDial=/var/tef/\r\nNumCartoes=2\r\nCER=7\r\nVIAS=0\r\nTIPOTEF=1\r\n"
        "VERESTADOECF=0\r\n[RSA]\r\nCHAVEPUB=pub\r\nCHAVEPRIV=priv\r\n"
        "[GERAL]\r\nDAVPV=1\r\nPOSTO=1\r\nRESTAURANTE=1\r\nDECIMAIS=3\r\nCNIEE=010203\r\nVALOR_SANGRIA=150,"
        "5\r\n"
        "INDICE_GERENCIAL=1\r\nINDICE_IDENTIFICACAO=2\r\nINDICE_PARAMETRO=3\r\nINDICE_ABASTEC=4\r\n"
        "INDICE_ENCERRANTE=5\r\nINDICE_NFCE=6\r\nINDICE_MESA_ABR=7\r\nINDICE_CONF_MESA=8\r\n"
        "INDICE_TRANSF_MESA=9\r\nINDICE_AFERICAO=10\r\nINDICE_ESTFISICO=11\r\nINDICE_PERCACOM=12\r\n"
        "INDICE_RETCOM=13\r\nINDICE_SEMCOM=14\r\nINDICE_PERDAEST=15\r\nINDICE_DESCONTINUA=16\r\n"
        "GER_FECHAR_CAIXA=1\r\nLX_FECHAR_CAIXA=1\r\nABAST_CUPOM=1\r\nVIDALINK_ENVIO=/vl/env\r\n"
        "VIDALINK_RESPOSTA=/vl/resp\r\nUF_ALTERNADA=SP\r\nARQ_TXT_DAV=1\r\nTXT_AUTOMATICO=1\r\n");
    const auto paf = Read();
    EXPECT_EQ(paf->gSerial, "BE0910101000112");
    EXPECT_EQ(paf->gGT, "12345,67");
    EXPECT_EQ(paf->gModeloECF, 4);
    EXPECT_EQ(paf->gPortaECF, "COM2");
    EXPECT_EQ(paf->gBaudRateECF, 19200);
    EXPECT_EQ(paf->gDataBitsECF, 7);
    EXPECT_EQ(paf->gParityECF, 1);
    EXPECT_EQ(paf->gStopBitsECF, 2);
    EXPECT_EQ(paf->gHandShakingECF, 0);
    EXPECT_FALSE(paf->gHardFlowECF);
    EXPECT_TRUE(paf->gSoftFlowECF);
    EXPECT_EQ(paf->gCaixa, "003");
    EXPECT_EQ(paf->gPathArqMenu, "C:\\Menu");
    EXPECT_EQ(paf->gModeloBal, 1);
    EXPECT_EQ(paf->gHandShake, 2);
    EXPECT_EQ(paf->gParity, 3);
    EXPECT_EQ(paf->gStopBits, 4);
    EXPECT_EQ(paf->gDataBits, 8);
    EXPECT_EQ(paf->gBaudRate, 2400);
    EXPECT_EQ(paf->gPortaBal, "COM4");
    EXPECT_EQ(paf->gDigito, "S");
    EXPECT_TRUE(paf->gBalAtiva);
    EXPECT_EQ(paf->gNumDigito, 6);
    EXPECT_EQ(paf->gDINHEIRO, "Dinheiro");
    EXPECT_EQ(paf->gCARTAO, "Cartão");
    EXPECT_EQ(paf->gCHEQUE, "Cheque");
    EXPECT_EQ(paf->gNP, "Nota");
    EXPECT_EQ(paf->gCARNE, "Carnê");
    EXPECT_EQ(paf->gBOLETO, "Boleto");
    EXPECT_EQ(paf->gOUTROS, "Outros");
    EXPECT_EQ(paf->gCONVENIO, "Convênio");
    EXPECT_TRUE(paf->gTEF);
    EXPECT_EQ(paf->gPathTEF, "/var/tef/");
    EXPECT_EQ(paf->gCartoes, 2);
    EXPECT_EQ(paf->sContaCER, 7);
    EXPECT_FALSE(paf->sTEFViaUnica);
    EXPECT_EQ(paf->sTipoTef, 1);
    EXPECT_FALSE(paf->gVerEstadoECF);
    EXPECT_EQ(paf->gChavePub, "pub");
    EXPECT_EQ(paf->gChavePriv, "priv");
    EXPECT_TRUE(paf->gDAVPV);
    EXPECT_TRUE(paf->gPosto);
    EXPECT_TRUE(paf->gRestaurante);
    EXPECT_EQ(paf->gDecimais, 3);
    EXPECT_EQ(paf->gCodNacional, "010203");
    // "150,5" in the file reads as 150.5, so the comma is taken as the decimal separator.
    EXPECT_DOUBLE_EQ(paf->gValorSangria, 150.5);
    // Sixteen distinct values, one per INDICE_ key, so a key stored in the wrong field shows up as
    // one misplaced number.
    const std::vector<int> indices = {
        paf->gIndiceGerencial,  paf->gIndiceIdentifica, paf->gIndiceParametro, paf->gIndiceAbastec,
        paf->gIndiceEncerrante, paf->gIndiceNFCe,       paf->gIndiceMesaAbr,   paf->gIndiceConfMesa,
        paf->gIndiceTransfMesa, paf->gIndiceAfericao,   paf->gIndiceEstFisico, paf->gIndicePerdaCom,
        paf->gIndiceRetCom,     paf->gIndiceSemCom,     paf->gIndicePerdaEst,  paf->gIndiceDescontinua};
    EXPECT_EQ(indices, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_TRUE(paf->gGerFechaCaixa);
    EXPECT_TRUE(paf->gLXFechaCaixa);
    EXPECT_EQ(paf->gAbastCupom, 1);
    EXPECT_EQ(paf->gVLEnvio, "/vl/env");
    EXPECT_EQ(paf->gVLResposta, "/vl/resp");
    EXPECT_EQ(paf->gUFAlternada, "SP");
    EXPECT_TRUE(paf->gArqTXTDav);
    EXPECT_TRUE(paf->gTXTAutomatico);
    EXPECT_EQ(paf->gFormatoDec, "0.000");
    // With DECIMAIS=3 the last group has one # per decimal: "###0.000", where 2 decimals give
    // "##0.00".
    EXPECT_EQ(paf->gMascaraDec, "###,###,###,###0.000");
    // No key feeds gNomeOperador, so it stays empty after a full read.
    EXPECT_EQ(paf->gNomeOperador, "");
}

// gFormatoDec is "0." followed by one 0 per decimal, so 0 gives "0.". A missing or non-numeric
// DECIMAIS falls back to 2. In these cases a mask appears only for 2 to 5 decimals; 6, 1 and 0
// leave it empty.
TEST_F(FuncoesPAFTest, DecimalsDecideTheMasks) {
    struct {
        const char* line;
        const char* formato;
        const char* mascara;
    } cases[] = {{"", "0.00", "###,###,###,##0.00"},
                 {"DECIMAIS=abc\r\n", "0.00", "###,###,###,##0.00"},
                 {"DECIMAIS=4\r\n", "0.0000", "###,###,###,####0.0000"},
                 {"DECIMAIS=5\r\n", "0.00000", "###,###,###,#####0.00000"},
                 {"DECIMAIS=6\r\n", "0.000000", ""},
                 {"DECIMAIS=1\r\n", "0.0", ""},
                 {"DECIMAIS=0\r\n", "0.", ""}};
    for (const auto& c : cases) {
        WriteIni(std::string("[GERAL]\r\n") + c.line);
        const auto paf = Read();
        EXPECT_EQ(paf->gFormatoDec, c.formato) << c.line;
        EXPECT_EQ(paf->gMascaraDec, c.mascara) << c.line;
    }
}

TEST_F(FuncoesPAFTest, NozzleTableFromTheFile) {
    // Entries 1 to 4 are read. Entry 2 has no digit in its tank and is skipped. Entry 3 takes its
    // digits, so "Tq 03" gives 3 and "B4" gives 4. Entry 4 is absent and entry 5 is past the
    // count.
    banco_.bicos = 4;
    WriteIni(
        "[POSTO]\r\n"
        "TANQUE_1=" +
        Scrambled("1") + "\r\nBOMBA_1=" + Scrambled("2") + "\r\nBICO_1=" + Scrambled("01") +
        "\r\n"
        // No digit in the tank: skipped, the loop goes on.
        "TANQUE_2=" +
        Scrambled("T-") + "\r\nBOMBA_2=" + Scrambled("3") + "\r\nBICO_2=" + Scrambled("02") +
        "\r\n"
        // Digits among other characters count.
        "TANQUE_3=" +
        Scrambled("Tq 03") + "\r\nBOMBA_3=" + Scrambled("B4") + "\r\nBICO_3=" + Scrambled("03") +
        "\r\n"
        // n = 4 has no entries at all: skipped.
        // Beyond the count of BICOS_ABASTEC rows: ignored.
        "TANQUE_5=" +
        Scrambled("5") + "\r\nBOMBA_5=" + Scrambled("5") + "\r\nBICO_5=" + Scrambled("05") + "\r\n");
    Read();
    // Rows arrive in n order, so index 0 is entry 1 and index 1 is entry 3. The leftover {9, 9,
    // "99"} row is gone because the table was cleared first.
    ASSERT_EQ(banco_.tabela.size(), 2u);
    EXPECT_EQ(banco_.tabela[0].tanque, 1);
    EXPECT_EQ(banco_.tabela[0].bomba, 2);
    // The nozzle stays text, keeping its leading zero, while tank and pump become numbers.
    EXPECT_EQ(banco_.tabela[0].bico, "01");
    EXPECT_EQ(banco_.tabela[1].tanque, 3);
    EXPECT_EQ(banco_.tabela[1].bomba, 4);
    EXPECT_EQ(banco_.tabela[1].bico, "03");
}

TEST_F(FuncoesPAFTest, ScrambledValuesWrittenByIniFileReadBack) {
    // What a settings tool of the suite writes through the same key reads back.
    settings::IniFile ini(folder_ / "ArqVerifica.ini");
    // Values written through IniFile, in its own file layout, decode the same as hand-written
    // lines.
    ini.WriteString("PAFECF", "Serial", Scrambled("EP0123456789"));
    ini.WriteString("PAFECF", "GTECF", Scrambled("9876543,21"));
    ini.WriteString("POSTO", "TANQUE_1", Scrambled("12"));
    ini.WriteString("POSTO", "BOMBA_1", Scrambled("3"));
    ini.WriteString("POSTO", "BICO_1", Scrambled("A1"));
    banco_.bicos = 1;
    const auto paf = Read();
    EXPECT_EQ(paf->gSerial, "EP0123456789");
    EXPECT_EQ(paf->gGT, "9876543,21");
    ASSERT_EQ(banco_.tabela.size(), 1u);
    EXPECT_EQ(banco_.tabela[0].tanque, 12);
    // "A1" is kept whole as the nozzle, while the tank "12" is parsed to the number 12.
    EXPECT_EQ(banco_.tabela[0].bico, "A1");
}

TEST_F(FuncoesPAFTest, DatabaseErrorsReachTheCaller) {
    settings::FuncoesPAFBanco failing = banco_.Banco();
    // Replacing only the row count with a throwing callback shows LeArquivoINI does not catch
    // database errors.
    failing.contaBicos = []() -> int { throw std::runtime_error("Table unknown BICOS_ABASTEC"); };
    WriteIni("[PAFECF]\r\nCAIXA=001\r\n");
    TFuncoesPAF paf(failing, folder_.Path());
    EXPECT_THROW(paf.LeArquivoINI(), std::runtime_error);
    EXPECT_EQ(paf.gCaixa, "001");  // the keys were read before the nozzle step

    // With an empty FuncoesPAFBanco, reading the same file still ends in std::runtime_error.
    TFuncoesPAF noDatabase({}, folder_.Path());
    EXPECT_THROW(noDatabase.LeArquivoINI(), std::runtime_error);
}

}  // namespace
