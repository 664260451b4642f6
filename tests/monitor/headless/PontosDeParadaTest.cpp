// monitor-sat killed at each of its kill points (MONITOR_SAT_PARAR_EM) on a sale's way from the
// hand-off file to the return file. Right after the kill the sale is never half: either waiting
// (its file in txt and nothing of it stored, the file's transaction never committed; or stored
// whole and marked to send) or issued with the stage that finishes its
// report. The next runs settle it into exactly one coupon, one receipt and one return file.
#include <string>
#include <vector>

#include "tests/monitor/headless/RecuperacaoPrograma.h"

namespace {

using programa::Execucao;
using programa::Le;
namespace fs = std::filesystem;

// Where the sale stands right after the kill.
enum class Depois {
    NadaGuardado,     // the file in txt; nothing of the sale stored (its transaction never committed)
    ArquivoEMarcada,  // the file in txt, the sale stored whole under stage N (the delete was next)
    MarcadaAEnviar,   // the file gone; the sale stored whole under stage N, no session
    Emitida,          // one coupon, key and answer recorded; a stage row (E or R) for the report
};

class PontosDeParada : public programa::RecuperacaoPrograma {
  protected:
    std::int64_t Conta(const std::string& sql, const std::string& numDav) {
        return std::stoll(Texto(Consulta(sql, {numDav})[0][0]));
    }
    std::string Etapas(const std::string& numDav) {
        std::string etapas;
        for (const TextRow& linha :
             Consulta("select s.etapa from pedido_sat s join pedido p on p.id = s.idpedido "
                      "where p.numdav = ?",
                      {numDav}))
            etapas += Texto(linha[0]);
        return etapas;
    }
};

TEST_F(PontosDeParada, AKillAtAnyPointLeavesTheSaleWaitingOrIssuedAndTheNextRunsIssueItOnce) {
    struct Caso {
        const char* ponto;
        Depois depois;
        const char* etapa;    // stage rows of the sale right after the kill
        const char* proxima;  // in the next run's output, before "<id>"
        const char* aviso;    // on the next run's standard error ("" for none)
    };
    const Caso casos[] = {
        {"importacao", Depois::NadaGuardado, "", "Processado o arquivo: ", ""},
        {"apagar", Depois::ArquivoEMarcada, "N",
         "Pedido reenviado: ", "já foi importado anteriormente. Verifique!"},
        {"gerar", Depois::MarcadaAEnviar, "N", "Pedido reenviado: ", ""},
        {"extrato", Depois::Emitida, "E", "Recuperado o pedido: ", ""},
        {"retorno", Depois::Emitida, "R", "Arquivo de retorno gravado do pedido: ", ""},
    };
    int numero = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.ponto);
        TearDown();
        SetUp();
        const std::string venda = "PARADA000" + std::to_string(++numero);
        EntregaVenda(venda);
        const fs::path arquivo = pasta_ / "txt" / (venda + ".txt");
        const fs::path retorno = ArquivoDeRetorno(venda);

        const Execucao morta = Roda(caso.ponto);
        ASSERT_TRUE(morta.morto) << morta.codigo << "\n" << morta.saida << morta.erros;
        EXPECT_FALSE(fs::exists(retorno));
        EXPECT_TRUE(morta.escritasNoRetorno.empty()) << ::testing::PrintToString(morta.escritasNoRetorno);
        const std::vector<TextRow> cab =
            Consulta("select id, chave_nfe, numerosessao from pedido where numdav = ?", {venda});
        EXPECT_EQ(Etapas(venda), caso.etapa);
        const bool emitida = caso.depois == Depois::Emitida;
        EXPECT_EQ(fs::exists(arquivo),
                  caso.depois == Depois::NadaGuardado || caso.depois == Depois::ArquivoEMarcada);
        EXPECT_EQ(Cupons(), emitida ? 1 : 0);
        EXPECT_EQ(
            Conta("select count(*) from nfe_xml x join pedido p on p.chave_nfe = x.chave where p.numdav = ?",
                  venda),
            emitida ? 1 : 0);
        // Past the import's commit the header is stored; before it, nothing of the file.
        ASSERT_EQ(cab.size(), caso.depois == Depois::NadaGuardado ? 0u : 1u);
        const std::string id = cab.empty() ? std::string() : Texto(cab[0][0]);
        if (!cab.empty()) {
            EXPECT_EQ(Texto(cab[0][1]), emitida ? Estado("ultimaVendaChave") : std::string());
            EXPECT_EQ(cab[0][2].has_value(), emitida);
        }
        if (caso.depois == Depois::MarcadaAEnviar || caso.depois == Depois::ArquivoEMarcada) {
            // Stored whole: the sample's two items and its payment are there.
            EXPECT_EQ(Conta("select count(*) from pedido_itens i join pedido p on p.id = i.idpedido "
                            "where p.numdav = ?",
                            venda),
                      2);
            EXPECT_EQ(Conta("select count(*) from pedido_formapag f join pedido p on p.id = f.idpedido "
                            "where p.numdav = ?",
                            venda),
                      1);
        }
        if (caso.depois == Depois::NadaGuardado) {
            // Killed between the header and its first item: not even the header's id was committed.
            EXPECT_TRUE(Consulta("select idpedido from pedido_sat").empty());
        }
        const std::string recibos = Recibos();
        EXPECT_EQ(recibos.empty(), std::string(caso.ponto) != "retorno");

        // As many runs as the recovery needs, at most three, until the return file is there.
        std::string saidas, erros;
        int execucoes = 0, escritas = 0;
        while (execucoes < 3 && !fs::exists(retorno)) {
            const Execucao outra = Roda();
            ++execucoes;
            EXPECT_EQ(outra.codigo, 0) << outra.saida << outra.erros;
            saidas += outra.saida;
            erros += outra.erros;
            escritas += EscritasDoRetorno(outra, venda);
        }
        EXPECT_EQ(execucoes, 1);
        EXPECT_EQ(escritas, 1) << "the return file is written once";
        EXPECT_NE(saidas.find(caso.proxima + id), std::string::npos) << saidas;
        if (*caso.aviso) {
            EXPECT_NE(erros.find(caso.aviso), std::string::npos) << erros;
        } else {
            EXPECT_EQ(erros.find("Verifique"), std::string::npos) << erros;
        }
        EXPECT_FALSE(fs::exists(arquivo));
        EXPECT_EQ(Consulta("select id from pedido where numdav = ?", {venda}).size(), 1u);
        EXPECT_EQ(Etapas(venda), "");
        if (std::string(caso.ponto) == "retorno") {
            EXPECT_EQ(Recibos(), recibos);  // printed before the kill, not again
        }
        EsperaEmitidaUmaVez(venda, Estado("ultimaVendaChave"));
    }
}

}  // namespace
