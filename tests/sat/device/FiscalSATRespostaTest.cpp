/*
 * Checks how TFiscalSATResposta splits a device answer at each "|" and fills its session, return
 * code, error code, message and SEFAZ fields from fixed positions. A table of answers drives one
 * parameterized test, with each row giving the expected values and the field count. Two plain
 * tests cover raw splitting with Campo, and Clear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sat/device/FiscalSATResposta.h"

namespace {

// One table row: the raw answer, the values expected after CarregarRetorno and, in campos, the
// expected size of RetornoLst.
struct CasoResposta {
    const char* nome;
    std::string resposta;
    int numeroSessao;
    int codigoDeRetorno;
    int codigoDeErro;
    std::string mensagemRetorno;
    int codigoSEFAZ;
    std::string mensagemSEFAZ;
    std::size_t campos;
};

// Test names come from `nome`; the printed parameter is the answer itself.
void PrintTo(const CasoResposta& caso, std::ostream* saida) {
    *saida << caso.resposta;
}

class SatDeviceResposta : public ::testing::TestWithParam<CasoResposta> {};

TEST_P(SatDeviceResposta, LeCamposPorPosicao) {
    const CasoResposta& caso = GetParam();
    sat::TFiscalSATResposta resposta;
    // A message left from an earlier answer must be replaced in every case.
    resposta.mensagemRetorno = "resto de antes";
    resposta.CarregarRetorno(caso.resposta);
    EXPECT_EQ(resposta.RetornoStr, caso.resposta);
    EXPECT_EQ(resposta.numeroSessao, caso.numeroSessao);
    EXPECT_EQ(resposta.codigoDeRetorno, caso.codigoDeRetorno);
    EXPECT_EQ(resposta.codigoDeErro, caso.codigoDeErro);
    EXPECT_EQ(resposta.mensagemRetorno, caso.mensagemRetorno);
    EXPECT_EQ(resposta.codigoSEFAZ, caso.codigoSEFAZ);
    EXPECT_EQ(resposta.mensagemSEFAZ, caso.mensagemSEFAZ);
    EXPECT_EQ(resposta.RetornoLst.size(), caso.campos);
}

// With five or more fields, a field 2 that is four digits once trimmed is the error code, and
// fields 3 to 5 are the message, SEFAZ code and SEFAZ message. Otherwise field 2 is the message
// and the SEFAZ fields move back one, as with ABCD or 12345. With fewer fields the message is
// every field quoted and joined by "|". Numbers are trimmed, non-numbers read 0, and text fields
// keep their blanks.
INSTANTIATE_TEST_SUITE_P(
    Tabela, SatDeviceResposta,
    ::testing::Values(
        CasoResposta{"VendaComCodigoDeErro",
                     "123456|06000|0000|Emitido com sucesso + conteudo notas.|0000||PENmZT4=|20160922143015|"
                     "CFe35160911111111111111591234567890001234567890|12.50||QR",
                     123456, 6000, 0, "Emitido com sucesso + conteudo notas.", 0, "", 12},
        CasoResposta{"CampoDoisQuatroLetras", "1|06001|ABCD|Codigo errado|0000|", 1, 6001, 0, "ABCD", 0,
                     "0000", 6},
        CasoResposta{"CampoDoisCincoDigitos", "1|06001|12345|Codigo errado|0000", 1, 6001, 0, "12345", 0,
                     "0000", 5},
        CasoResposta{"SemBarra", "resposta sem campos", 0, 0, 0, "\"resposta sem campos\"", 0, "", 1},
        CasoResposta{"CincoCamposSemErro", "42|08000|SAT em operacao|1234|Mensagem SEFAZ", 42, 8000, 0,
                     "SAT em operacao", 1234, "Mensagem SEFAZ", 5},
        CasoResposta{"QuatroCamposCaiNaCitacao", "a|b|c|d", 0, 0, 0, "\"a\"|\"b\"|\"c\"|\"d\"", 0, "", 4},
        CasoResposta{"DoisCamposCitados", "a|b", 0, 0, 0, "\"a\"|\"b\"", 0, "", 2},
        CasoResposta{"ErroDeQuatroDigitosComPoucosCampos", "7|06010|1999|so a mensagem", 7, 6010, 1999,
                     "\"7\"|\"06010\"|\"1999\"|\"so a mensagem\"", 0, "", 4},
        CasoResposta{"BrancosEAspasFicamNoCampo", "9|10000| 0012 | \"texto\" |0000| fim ", 9, 10000, 12,
                     " \"texto\" ", 0, " fim ", 6},
        CasoResposta{"CodigoNaoNumerico", "x|y|msg|zz|sefaz", 0, 0, 0, "msg", 0, "sefaz", 5},
        CasoResposta{"Vazia", "", 0, 0, 0, "\"\"", 0, "", 0}),
    [](const ::testing::TestParamInfo<CasoResposta>& info) { return std::string(info.param.nome); });

// Only "|" separates fields, so blanks and quotes stay inside them and a trailing bar yields an
// empty last field. Campo counts from 0 and gives an empty string past the end.
TEST(SatDeviceRespostaCampos, BrancosEAspasSeparadosSoPelaBarra) {
    sat::TFiscalSATResposta resposta;
    resposta.CarregarRetorno("1|06000| a \"b|c\" d|");
    const std::vector<std::string> esperado = {"1", "06000", " a \"b", "c\" d", ""};
    EXPECT_EQ(resposta.RetornoLst, esperado);
    EXPECT_EQ(resposta.Campo(3), "c\" d");
    EXPECT_EQ(resposta.Campo(9), "");
}

TEST(SatDeviceRespostaCampos, ClearZeraTudo) {
    sat::TFiscalSATResposta resposta;
    resposta.CarregarRetorno("42|08000|SAT em operacao|1234|Mensagem SEFAZ");
    resposta.Clear();
    EXPECT_EQ(resposta.numeroSessao, 0);
    EXPECT_EQ(resposta.codigoDeRetorno, 0);
    EXPECT_EQ(resposta.codigoSEFAZ, 0);
    EXPECT_TRUE(resposta.mensagemRetorno.empty());
    EXPECT_TRUE(resposta.RetornoLst.empty());
    EXPECT_TRUE(resposta.RetornoStr.empty());
}

}  // namespace
