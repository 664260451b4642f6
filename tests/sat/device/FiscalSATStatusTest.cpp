/*
 * Checks how the SAT component reads a ConsultarStatusOperacional answer into Status() and the
 * network settings in Rede(). It uses a fake device library whose answer to each function the test
 * sets with Responder. The other tests call the conversion functions directly: SAT date-times,
 * operation states, the device's words for LAN type, LAN status and battery level, and Status's
 * Clear.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/core/DateTime.h"
#include "sat/device/FiscalSAT.h"
#include "sat/device/FiscalSATStatus.h"
#include "sat/device/Rede.h"
#include "tests/sat/device/FakeSat.h"

namespace {

using sat::TFiscalSAT;

class SatDeviceStatus : public ::testing::Test {
  protected:
    // The fake library is loaded under the cdecl convention; fake is declared before fiscal, so it
    // exists before Inicializar and outlives the component.
    void SetUp() override {
        fiscal.SetModelo(sat::TFiscalSATModelo::satDinamico_cdecl);
        fiscal.SetNomeDLL(FAKE_SAT_LIB);
        fiscal.Inicializar();
    }

    FakeSat fake{FAKE_SAT_LIB};
    TFiscalSAT fiscal;
};

TEST_F(SatDeviceStatus, VinteEOitoCamposComListaFinal) {
    // A full answer has 28 fields: NSERIE in field 5, the network settings in fields 6 to 12,
    // LISTA_INICIAL in 21 and LISTA_FINAL in 22, with the four dates and ESTADO_OPERACAO in fields
    // 23 to 27.
    fake.Responder("ConsultarStatusOperacional",
                   "5|10000|Resposta com Sucesso|0000||900004019|IPFIX|192.168.0.10|00:11:22:33:44:55|"
                   "255.255.255.0|192.168.0.1|8.8.8.8|8.8.4.4|NAO_CONECTADO|MEDIO|4 GB|1 MB|20160922143015|"
                   "01.02.03|0.07|000123|35160911111111111111591234567890001234567890|"
                   "35160911111111111111591234567890001234567899|20160922143000|20160922140000|"
                   "20150101|20200101|BLOQUEIO_SEFAZ");
    fiscal.ConsultarStatusOperacional();
    ASSERT_EQ(fiscal.Resposta().RetornoLst.size(), 28u);
    const sat::TFiscalSATStatus& status = fiscal.Status();
    EXPECT_EQ(status.NSERIE, "900004019");
    EXPECT_EQ(fiscal.Rede().tipoLan, sat::TTipoLan::lanIPFIX);
    EXPECT_EQ(fiscal.Rede().lanIP, "192.168.0.10");
    EXPECT_EQ(status.LAN_MAC, "00:11:22:33:44:55");
    EXPECT_EQ(fiscal.Rede().lanMask, "255.255.255.0");
    EXPECT_EQ(fiscal.Rede().lanGW, "192.168.0.1");
    EXPECT_EQ(fiscal.Rede().lanDNS1, "8.8.8.8");
    EXPECT_EQ(fiscal.Rede().lanDNS2, "8.8.4.4");
    EXPECT_EQ(status.STATUS_LAN, sat::TStatusLan::lanNAO_CONECTADO);
    EXPECT_EQ(status.NIVEL_BATERIA, sat::TNivelBateria::batMEDIO);
    EXPECT_EQ(status.MT_TOTAL, "4 GB");
    EXPECT_EQ(status.MT_USADA, "1 MB");
    // Fourteen digits read as a date and time; the certificate fields have eight digits and read
    // as dates at midnight.
    EXPECT_DOUBLE_EQ(status.DH_ATUAL, rtl::EncodeDateTime(2016, 9, 22, 14, 30, 15));
    EXPECT_EQ(status.VER_SB, "01.02.03");
    EXPECT_EQ(status.VER_LAYOUT, "0.07");
    EXPECT_EQ(status.ULTIMO_CFe, "000123");
    EXPECT_EQ(status.LISTA_INICIAL, "35160911111111111111591234567890001234567890");
    EXPECT_EQ(status.LISTA_FINAL, "35160911111111111111591234567890001234567899");
    EXPECT_DOUBLE_EQ(status.DH_CFe, rtl::EncodeDateTime(2016, 9, 22, 14, 30, 0));
    EXPECT_DOUBLE_EQ(status.DH_ULTIMA, rtl::EncodeDateTime(2016, 9, 22, 14, 0, 0));
    EXPECT_DOUBLE_EQ(status.CERT_EMISSAO, rtl::EncodeDate(2015, 1, 1));
    EXPECT_DOUBLE_EQ(status.CERT_VENCIMENTO, rtl::EncodeDate(2020, 1, 1));
    EXPECT_EQ(status.ESTADO_OPERACAO, sat::TEstadoOperacao::opBLOQUEIO_SEFAZ);
}

TEST_F(SatDeviceStatus, SemListaFinalOsCamposRecuamUm) {
    // Without LISTA_FINAL the answer has 27 fields, and everything after LISTA_INICIAL is read one
    // position earlier: the empty field 22 is DH_CFe, xx is DH_ULTIMA and 3 is ESTADO_OPERACAO.
    fake.Responder(
        "ConsultarStatusOperacional",
        "5|10000|Resposta com Sucesso|0000||900004019|DHCP|10.0.0.2|MAC|MASK|GW|D1|D2|CONECTADO|BAIXO|"
        "4 GB|1 MB|2016092214301|01.02.03|0.07|000123|LISTA||xx|20150101000000|20200101000000|3");
    fiscal.ConsultarStatusOperacional();
    ASSERT_EQ(fiscal.Resposta().RetornoLst.size(), 27u);
    const sat::TFiscalSATStatus& status = fiscal.Status();
    EXPECT_EQ(status.LISTA_INICIAL, "LISTA");
    EXPECT_TRUE(status.LISTA_FINAL.empty());
    EXPECT_DOUBLE_EQ(status.DH_ATUAL, 0);   // 13 digits: no date-time
    EXPECT_DOUBLE_EQ(status.DH_CFe, 0);     // empty
    EXPECT_DOUBLE_EQ(status.DH_ULTIMA, 0);  // not digits
    // A 14-digit value at 00:00:00 equals the plain date.
    EXPECT_DOUBLE_EQ(status.CERT_EMISSAO, rtl::EncodeDate(2015, 1, 1));
    // A state given as a number is accepted too, and 3 reads as opBLOQUEIO_AUTONOMO.
    EXPECT_EQ(status.ESTADO_OPERACAO, sat::TEstadoOperacao::opBLOQUEIO_AUTONOMO);
    EXPECT_EQ(status.NIVEL_BATERIA, sat::TNivelBateria::batBAIXO);
}

TEST_F(SatDeviceStatus, OutroCodigoNaoTocaNoStatus) {
    fiscal.Status().NSERIE = "anterior";
    // A return code other than 10000 leaves the earlier status values in place.
    fake.Responder("ConsultarStatusOperacional", "5|10001|Codigo de ativacao invalido|0000|");
    fiscal.ConsultarStatusOperacional();
    EXPECT_EQ(fiscal.Resposta().codigoDeRetorno, 10001);
    EXPECT_EQ(fiscal.Status().NSERIE, "anterior");
}

TEST(SatDeviceStatusTextos, DataHoraEEstados) {
    // An impossible calendar date reads as 0; of the lengths tried, only 8 and 14 digits parse,
    // and 7, 9 or none give 0.
    EXPECT_DOUBLE_EQ(sat::DataHoraSATToDateTime(" 20160230120000 "), 0);  // 30 February
    EXPECT_DOUBLE_EQ(sat::DataHoraSATToDateTime("20161231235959"),
                     rtl::EncodeDateTime(2016, 12, 31, 23, 59, 59));
    EXPECT_DOUBLE_EQ(sat::DataHoraSATToDateTime("20161231"), rtl::EncodeDate(2016, 12, 31));
    EXPECT_DOUBLE_EQ(sat::DataHoraSATToDateTime(" 20160230 "), 0);  // 30 February
    EXPECT_DOUBLE_EQ(sat::DataHoraSATToDateTime("2016123"), 0);
    EXPECT_DOUBLE_EQ(sat::DataHoraSATToDateTime("201612312"), 0);
    EXPECT_DOUBLE_EQ(sat::DataHoraSATToDateTime(""), 0);
    // A state is read from its number or from its name in any case; a number with no state, such
    // as 99, reads as opDESBLOQUEADO.
    EXPECT_EQ(sat::StrToEstadoOperacao("4"), sat::TEstadoOperacao::opBLOQUEIO_DESATIVACAO);
    EXPECT_EQ(sat::StrToEstadoOperacao("bloqueio_contribuinte"),
              sat::TEstadoOperacao::opBLOQUEIO_CONTRIBUINTE);
    EXPECT_EQ(sat::StrToEstadoOperacao("99"), sat::TEstadoOperacao::opDESBLOQUEADO);
    sat::TFiscalSATStatus status;
    status.NIVEL_BATERIA = sat::TNivelBateria::batBAIXO;
    status.STATUS_LAN = sat::TStatusLan::lanNAO_CONECTADO;
    status.DH_ATUAL = 1;
    // Clear puts the enums back to batALTO and lanCONECTADO and zeroes the date-time.
    status.Clear();
    EXPECT_EQ(status.NIVEL_BATERIA, sat::TNivelBateria::batALTO);
    EXPECT_EQ(status.STATUS_LAN, sat::TStatusLan::lanCONECTADO);
    EXPECT_DOUBLE_EQ(status.DH_ATUAL, 0);
}

// The device's words are read trimmed and in any letter case, those of the network settings (where
// the list itself writes "PPPoE") as well as those of the status; an unknown word reads as the first.
TEST(SatDeviceStatusTextos, PalavrasEmQualquerCaixa) {
    using L = sat::TTipoLan;
    const std::pair<const char*, L> lans[] = {{"PPPoE", L::lanPPPoE}, {" pppoe ", L::lanPPPoE},
                                              {"PPPOE", L::lanPPPoE}, {"ipfix", L::lanIPFIX},
                                              {"DHCP", L::lanDHCP},   {"outro", L::lanDHCP}};
    for (const auto& [texto, lan] : lans) EXPECT_EQ(sat::StrToTipoLan(texto), lan) << texto;
    using S = sat::TStatusLan;
    // An empty text counts as an unknown word and reads as lanCONECTADO.
    const std::pair<const char*, S> status[] = {
        {"\tnao_conectado\r\n", S::lanNAO_CONECTADO}, {"Conectado", S::lanCONECTADO}, {"", S::lanCONECTADO}};
    for (const auto& [texto, valor] : status) EXPECT_EQ(sat::StrToStatusLan(texto), valor) << texto;
    EXPECT_EQ(sat::StrToNivelBateria(" medio "), sat::TNivelBateria::batMEDIO);
}

}  // namespace
