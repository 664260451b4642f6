// Which sale a cycle serves: a sale waiting to be sent again does not wait behind new files for ever.
#include <gtest/gtest.h>

#include <string>

#include "tests/monitor/core/MonitorFixture.h"

namespace {

class FilaTest : public MonitorTest {
  protected:
    std::string Chave(const std::string& numDav) {
        const db::RowSet linhas = Consulta("select chave_nfe from pedido where numdav = ?", {numDav});
        return linhas.rows.empty() ? std::string() : db::ValueToText(linhas.rows.at(0).at(0));
    }
};

TEST_F(FilaTest, AWaitingSaleIsIssuedWithinTwoCyclesWhileANewFileArrivesInEveryCycle) {
    ASSERT_NO_FATAL_FAILURE(Inicia());
    // Busy once: the first sale waits to be sent again.
    Emulador("[FALHAS]\r\nCodigoRetornoProximo=06098\r\nFuncoes=EnviarDadosVenda\r\n");
    Venda("espera.txt", "ESPERA-1");
    ASSERT_TRUE(monitor_->Timer1Timer());
    ASSERT_EQ(Chave("ESPERA-1"), "");
    ASSERT_EQ(db::ValueToText(Consulta("select s.etapa from pedido_sat s join pedido p on p.id = s.idpedido "
                                       "where p.numdav = 'ESPERA-1'")
                                  .rows.at(0)
                                  .at(0)),
              "N");

    int ciclos = 0;
    int emitidaNoCiclo = 0;
    for (const char* numero : {"NOVA-1", "NOVA-2", "NOVA-3", "NOVA-4"}) {
        Venda(std::string(numero) + ".txt", numero);
        ASSERT_TRUE(monitor_->Timer1Timer());
        ++ciclos;
        if (emitidaNoCiclo == 0 && Chave("ESPERA-1").size() == 44) emitidaNoCiclo = ciclos;
    }
    EXPECT_GE(emitidaNoCiclo, 1);
    EXPECT_LE(emitidaNoCiclo, 2);
    // The files are not kept waiting in turn: the next cycle serves the one left.
    ASSERT_TRUE(monitor_->Timer1Timer());
    for (const char* numero : {"NOVA-1", "NOVA-2", "NOVA-3", "NOVA-4"})
        EXPECT_EQ(Chave(numero).size(), 44u) << numero;
}

// A sale stored under a number that cannot name its return file (before the import checked it) is
// refused before the device, told once, and not tried again.
TEST_F(FilaTest, AStoredSaleWhoseNumberCannotNameItsReturnFileNeverReachesTheDevice) {
    ASSERT_NO_FATAL_FAILURE(Inicia());
    Emulador("[FALHAS]\r\nCodigoRetornoProximo=06098\r\nFuncoes=EnviarDadosVenda\r\n");
    Venda("velha.txt", "VELHA-1");
    ASSERT_TRUE(monitor_->Timer1Timer());
    Executa("update pedido set numdav = '../X2' where numdav = 'VELHA-1'");
    const std::string id =
        db::ValueToText(Consulta("select id from pedido where numdav = '../X2'").rows.at(0).at(0));

    visor_.linhas.clear();
    ASSERT_TRUE(monitor_->Timer1Timer());
    ASSERT_EQ(visor_.linhas.size(), 2u) << visor_.linhas.back();
    EXPECT_EQ(visor_.linhas[0], "Pedido reenviado: " + id);
    EXPECT_EQ(
        visor_.linhas[1].rfind("Pedido recusado antes do envio ao SAT: " + id + " (O número do pedido", 0),
        0u)
        << visor_.linhas[1];
    EXPECT_EQ(Chave("../X2"), "");
    EXPECT_EQ(db::ValueToText(
                  Consulta("select etapa from pedido_sat where idpedido = ?", {std::int64_t{std::stoll(id)}})
                      .rows.at(0)
                      .at(0)),
              "C");

    visor_.linhas.clear();
    ASSERT_TRUE(monitor_->Timer1Timer());
    EXPECT_TRUE(visor_.linhas.empty()) << visor_.linhas.front();
}

}  // namespace
