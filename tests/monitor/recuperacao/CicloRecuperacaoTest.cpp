// The processing cycle with the recovery: a sale whose send raised before the device saw it (the
// SAT was not initialised) is sent once the SAT is up, by the first cycle that imports no file.
#include <gtest/gtest.h>

#include <string>

#include "monitor/core/ModulosMonitor.h"
#include "tests/monitor/core/MonitorFixture.h"

namespace {

using Kind = ui::ScriptedUserInterface::Kind;

class CicloRecuperacaoTest : public MonitorTest {
  protected:
    bool NoLog(const std::string& trecho) const {
        for (const std::string& linha : visor_.linhas)
            if (linha.find(trecho) != std::string::npos) return true;
        return false;
    }
};

TEST_F(CicloRecuperacaoTest, ASaleTheSatCouldNotTakeIsSentOnceItIsUpAfterTheNewFiles) {
    Executa("update config set sat_modelo = 0 where id_empresa = 1");
    ASSERT_NO_FATAL_FAILURE(Cria());
    EXPECT_FALSE(FormShow());
    Venda("a.txt", "REC-1");
    EXPECT_FALSE(monitor_->Timer1Timer());
    EXPECT_EQ(Caixas(Kind::Error).back(), "FiscalSAT não foi inicializado corretamente");
    EXPECT_EQ(Retorno("REC-1"), "");
    const std::string id =
        db::ValueToText(Consulta("select id from pedido where numdav = 'REC-1'").rows.at(0)[0]);

    // Still off: the next cycle leaves the sale as it is.
    EXPECT_TRUE(monitor_->Timer1Timer());
    EXPECT_TRUE(
        NoLog("Recuperação do pedido " + id + " adiada: FiscalSAT não foi inicializado corretamente"));

    Executa("update config set sat_modelo = 1 where id_empresa = 1");
    ASSERT_TRUE(FormShow());
    EXPECT_TRUE(NoLog("Pedido a reenviar: " + id + " (sessão "));
    // A new file goes first; the sale waiting to be sent again takes the next cycle.
    Venda("b.txt", "REC-2");
    EXPECT_TRUE(monitor_->Timer1Timer());
    EXPECT_NE(Retorno("REC-2").find("||6000|"), std::string::npos);
    EXPECT_EQ(Retorno("REC-1"), "");
    EXPECT_TRUE(monitor_->Timer1Timer());
    EXPECT_TRUE(NoLog("Pedido reenviado: " + id));
    EXPECT_TRUE(NoLog("Enviado SAT do pedido: " + id));
    EXPECT_NE(Retorno("REC-1").find("||6000|"), std::string::npos);
    EXPECT_EQ(
        db::ValueToText(Consulta("select chave_nfe from pedido where numdav = 'REC-1'").rows.at(0)[0]).size(),
        44u);

    // Nothing is left: a further cycle only waits.
    const std::size_t linhas = visor_.linhas.size();
    EXPECT_TRUE(monitor_->Timer1Timer());
    EXPECT_EQ(visor_.linhas.size(), linhas);
}

}  // namespace
