// The cycle with a SAT shared through the hub: the hub's two answers of its own (sat/device/SATEmRede.h),
// given here by the emulator as its next answer, as the network library would pass them on.
#include <gtest/gtest.h>

#include <string>

#include "data/firebird/Value.h"
#include "tests/monitor/core/MonitorFixture.h"

namespace {

class SatEmRedeTest : public MonitorTest {
  protected:
    db::RowSet Pedido(const std::string& numDav) {
        return Consulta(
            "select p.numerosessao, p.chave_nfe, s.etapa from pedido p left join pedido_sat s on s.idpedido "
            "= p.id "
            "where p.numdav = ?",
            {numDav});
    }
};

// The hub refused the session because another terminal had used it: the device never saw the
// sale, so the monitor draws again at once and the sale is issued in the same cycle.
TEST_F(SatEmRedeTest, ASessionAnotherTerminalUsedIsDrawnAgainAndTheSaleIssuedAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Inicia());
    Emulador("[FALHAS]\r\nCodigoRetornoProximo=06097\r\nFuncoes=EnviarDadosVenda\r\n");
    Venda("a.txt", "REDE-1");
    EXPECT_TRUE(monitor_->Timer1Timer());
    EXPECT_NE(Retorno("REDE-1").find("||6000|"), std::string::npos) << Retorno("REDE-1");
    const db::RowSet p = Pedido("REDE-1");
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(db::ValueToText(p.rows[0][1]).size(), 44u);
    EXPECT_GT(db::ValueToInt(p.rows[0][0]), -1);
    EXPECT_TRUE(db::IsNull(p.rows[0][2])) << "nothing left to settle";
}

// No answer from the hub: the sale may have been issued, so it stays in flight with its session,
// and the next cycle's recovery asks the device about it; never issued, it is sent again, once.
TEST_F(SatEmRedeTest, NoAnswerFromTheHubLeavesTheSaleToTheRecoveryWhichIssuesItOnce) {
    ASSERT_NO_FATAL_FAILURE(Inicia());
    Emulador("[FALHAS]\r\nCodigoRetornoProximo=06096\r\nFuncoes=EnviarDadosVenda\r\n");
    Venda("a.txt", "REDE-2");
    EXPECT_TRUE(monitor_->Timer1Timer());
    db::RowSet p = Pedido("REDE-2");
    ASSERT_EQ(p.rows.size(), 1u);
    const std::int64_t sessao = db::ValueToInt(p.rows[0][0]);
    EXPECT_GE(sessao, 0);
    EXPECT_EQ(db::ValueToText(p.rows[0][1]), "");
    EXPECT_EQ(db::ValueToText(p.rows[0][2]), "E") << "in flight, for the recovery";

    for (int ciclo = 0; ciclo < 2; ++ciclo) EXPECT_TRUE(monitor_->Timer1Timer());
    p = Pedido("REDE-2");
    EXPECT_EQ(db::ValueToText(p.rows[0][1]).size(), 44u);
    EXPECT_TRUE(db::IsNull(p.rows[0][2]));
    EXPECT_NE(Retorno("REDE-2").find("||6000|"), std::string::npos) << Retorno("REDE-2");
    EXPECT_EQ(
        db::ValueToInt(Consulta("select count(*) from pedido where chave_nfe is not null and chave_nfe <> ''")
                           .rows.at(0)
                           .at(0)),
        1);
}

}  // namespace
