// A sale the device or the monitor refused is kept, corrected and sent again; "try later" answers
// leave it to the next run; the technician sees what waits and sends a refused sale again. The
// program itself (monitor-sat --once, --pendentes, --reenviar) on a demo installation.
#include "tests/monitor/headless/RecuperacaoPrograma.h"

namespace programa {
namespace {

class RecusasPrograma : public RecuperacaoPrograma {
  protected:
    // A sample of the demo shop under sale number `numero`, with `trocas` applied (text, new text).
    void Entrega(const std::string& amostra, const std::string& numero,
                 const std::vector<std::pair<std::string, std::string>>& trocas = {}) {
        std::string venda = Le(fs::path(std::getenv("PROJECT_SOURCE_DIR")) / "samples" / amostra);
        const auto numeroAmostra = venda.find("|DEMO00000");
        ASSERT_NE(numeroAmostra, std::string::npos);
        venda.replace(numeroAmostra + 1, 10, numero);
        for (const auto& [de, para] : trocas) {
            const auto onde = venda.find(de);
            ASSERT_NE(onde, std::string::npos) << de;
            venda.replace(onde, de.size(), para);
        }
        Grava(pasta_ / "txt" / (numero + ".txt"), venda);
    }
    std::string Etapas(const std::string& numDav) {
        std::string etapas;
        for (const TextRow& linha : Consulta(
                 "select s.etapa from pedido_sat s join pedido p on p.id = s.idpedido where p.numdav = ?",
                 {numDav}))
            etapas += Texto(linha[0]);
        return etapas;
    }
    std::string Id(const std::string& numDav) {
        const std::vector<TextRow> linhas = Consulta("select id from pedido where numdav = ?", {numDav});
        return linhas.size() == 1 ? Texto(linhas[0][0]) : std::string();
    }
    void Altera(const std::string& sql, const std::vector<db::Value>& valores = {}) {
        SqlSession sessao(database_->Path(), TestDatabase::ServerPassword());
        sessao.Execute(sql, valores);
    }
    std::string Retorno(const std::string& numDav) { return Le(ArquivoDeRetorno(numDav)); }
    // Field 6 of the return file: the code.
    std::string CodigoDoRetorno(const std::string& numDav) {
        const std::string linha = Retorno(numDav);
        std::size_t inicio = 0;
        for (int campo = 1; campo < 6 && inicio != std::string::npos; ++campo) {
            inicio = linha.find('|', inicio);
            if (inicio != std::string::npos) ++inicio;
        }
        if (inicio == std::string::npos) return {};
        return linha.substr(inicio, linha.find('|', inicio) - inicio);
    }
    Execucao Pendentes() {
        Execucao e = Roda({}, {"--pendentes"});
        EXPECT_EQ(e.codigo, 0) << e.saida << e.erros;
        return e;
    }
    static std::size_t Ocorrencias(const std::string& texto, const std::string& trecho) {
        std::size_t n = 0;
        for (auto p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
        return n;
    }
};

// The front end's answer to a refusal: the same sale number, corrected. Whether the device refuses
// the CPF or a check of the monitor stops it first, the sale waits refused and is then issued once.
TEST_F(RecusasPrograma, ASaleRefusedForItsContentAndCorrectedUnderTheSameNumberIsIssuedOnce) {
    Entrega("venda-cpf.txt", "CPF0000001", {{"529.982.247-25", "529.982.247-26"}});
    const Execucao recusada = Roda();
    ASSERT_EQ(recusada.codigo, 0) << recusada.saida << recusada.erros;
    const std::string id = Id("CPF0000001");
    ASSERT_FALSE(id.empty());
    const std::string codigo = CodigoDoRetorno("CPF0000001");
    EXPECT_FALSE(codigo.empty());
    EXPECT_NE(codigo, "6000") << Retorno("CPF0000001");
    EXPECT_EQ(Etapas("CPF0000001"), "C");
    EXPECT_EQ(ChaveDoPedido("CPF0000001"), "");
    EXPECT_EQ(Cupons(), 0);

    const Execucao antes = Pendentes();
    EXPECT_NE(antes.saida.find("CPF0000001 13/12/2026 recusado"), std::string::npos) << antes.saida;
    EXPECT_NE(antes.saida.find(" " + codigo + " "), std::string::npos) << antes.saida;

    // Nothing is sent again by itself: it would be refused again.
    const Execucao parada = Roda();
    EXPECT_EQ(parada.saida.find("Gerado SAT"), std::string::npos) << parada.saida;
    EXPECT_EQ(Cupons(), 0);

    Entrega("venda-cpf.txt", "CPF0000001");
    const Execucao corrigida = Roda();
    ASSERT_EQ(corrigida.codigo, 0) << corrigida.saida << corrigida.erros;
    EXPECT_NE(corrigida.saida.find("Pedido substituído pelo arquivo corrigido: " + id), std::string::npos)
        << corrigida.saida;
    EXPECT_EQ(corrigida.erros.find("já foi importado"), std::string::npos) << corrigida.erros;
    EXPECT_FALSE(fs::exists(pasta_ / "txt" / "CPF0000001.txt"));
    EXPECT_EQ(Consulta("select id from pedido where id = ?", {std::int64_t{std::stoll(id)}}).size(), 0u);
    EXPECT_EQ(Etapas("CPF0000001"), "");

    const Execucao depois = Pendentes();
    EXPECT_EQ(depois.saida.find("CPF0000001"), std::string::npos) << depois.saida;
    EXPECT_NE(depois.saida.find("Nenhum pedido"), std::string::npos) << depois.saida;
    EsperaEmitidaUmaVez("CPF0000001", ChaveDoPedido("CPF0000001"));
}

TEST_F(RecusasPrograma, ABusyDeviceLeavesTheSaleWaitingAndTheNextRunSendsItOnce) {
    Emulador("CodigoRetornoProximo=06098\nFuncoes=EnviarDadosVenda\n");
    Entrega("venda-simples.txt", "OCUPADO001");
    const Execucao ocupado = Roda();
    ASSERT_EQ(ocupado.codigo, 0) << ocupado.saida << ocupado.erros;
    const std::string id = Id("OCUPADO001");
    EXPECT_NE(ocupado.saida.find("Erro ao enviar SAT do pedido: " + id), std::string::npos) << ocupado.saida;
    EXPECT_EQ(CodigoDoRetorno("OCUPADO001"), "6098");
    EXPECT_EQ(Etapas("OCUPADO001"), "N");
    EXPECT_EQ(Cupons(), 0);
    const Execucao antes = Pendentes();
    EXPECT_NE(antes.saida.find("OCUPADO001 13/12/2026 aguarda envio"), std::string::npos) << antes.saida;
    EXPECT_NE(antes.saida.find(" 6098 "), std::string::npos) << antes.saida;

    const Execucao seguinte = Roda();
    ASSERT_EQ(seguinte.codigo, 0) << seguinte.saida << seguinte.erros;
    EXPECT_NE(seguinte.saida.find("Pedido reenviado: " + id), std::string::npos) << seguinte.saida;
    EXPECT_NE(seguinte.saida.find("Enviado SAT do pedido: " + id), std::string::npos) << seguinte.saida;
    EXPECT_NE(Pendentes().saida.find("Nenhum pedido"), std::string::npos);
    EsperaEmitidaUmaVez("OCUPADO001", ChaveDoPedido("OCUPADO001"));
}

TEST_F(RecusasPrograma, AnIssuedSaleSentAgainStaysADuplicateAndItsReturnFileIsWrittenAgain) {
    Entrega("venda-simples.txt", "EMITIDA001");
    ASSERT_EQ(Roda().codigo, 0);
    const std::string chave = ChaveDoPedido("EMITIDA001");
    ASSERT_EQ(chave.size(), 44u);
    const std::string primeiro = Retorno("EMITIDA001");
    fs::remove(ArquivoDeRetorno("EMITIDA001"));

    Entrega("venda-simples.txt", "EMITIDA001");
    const Execucao repetida = Roda();
    ASSERT_EQ(repetida.codigo, 0) << repetida.saida << repetida.erros;
    EXPECT_NE(repetida.erros.find("já foi importado anteriormente"), std::string::npos) << repetida.erros;
    EXPECT_FALSE(fs::exists(pasta_ / "txt" / "EMITIDA001.txt"));
    EXPECT_EQ(Retorno("EMITIDA001"), primeiro);
    EXPECT_EQ(EscritasDoRetorno(repetida, "EMITIDA001"), 1);
    EXPECT_EQ(ChaveDoPedido("EMITIDA001"), chave);
    EXPECT_EQ(Cupons(), 1);
}

// A zero quantity: the item rule refuses the row. The file leaves txt with one box, and the front
// end learns which item and which rule.
TEST_F(RecusasPrograma, AFileARecordRuleRefusesLeavesTxtWithItsReturnFileAndOneBox) {
    Entrega("venda-simples.txt", "REGRA00001",
            {{"|DETERGENTE LIQUIDO NEUTRO 500ML|2|", "|DETERGENTE LIQUIDO NEUTRO 500ML|0|"}});
    const Execucao recusada = Roda();
    ASSERT_EQ(recusada.codigo, 0) << recusada.saida << recusada.erros;
    EXPECT_FALSE(fs::exists(pasta_ / "txt" / "REGRA00001.txt"));
    EXPECT_TRUE(fs::exists(pasta_ / "txt" / "recusados" / "REGRA00001.txt"));
    EXPECT_EQ(CodigoDoRetorno("REGRA00001"), "90030");
    const std::string retorno = Retorno("REGRA00001");
    EXPECT_NE(retorno.find("Item 2 (produto 5): N"), std::string::npos) << retorno;
    EXPECT_EQ(Consulta("select id from pedido where numdav = ?", {std::string("REGRA00001")}).size(), 0u);
    // One box, naming the file.
    EXPECT_EQ(Ocorrencias(recusada.erros, "\n"), 1u) << recusada.erros;
    EXPECT_NE(recusada.erros.find("AVISO: O arquivo REGRA00001.txt foi recusado: Item 2 (produto 5)"),
              std::string::npos)
        << recusada.erros;

    fs::remove(ArquivoDeRetorno("REGRA00001"));
    const Execucao seguinte = Roda();
    EXPECT_EQ(seguinte.codigo, 0);
    EXPECT_EQ(seguinte.erros, "");
    EXPECT_TRUE(seguinte.escritasNoRetorno.empty());
    EXPECT_FALSE(fs::exists(ArquivoDeRetorno("REGRA00001")));
    EXPECT_EQ(Cupons(), 0);
}

// Stopped before the device: an item CST that is no code (the check before sending), an amount
// beyond the CF-e's range (GerarSAT fails). The front end gets the program's own code, and the
// corrected file replaces the sale.
TEST_F(RecusasPrograma, ASaleThatCannotBeMadeIntoACouponGetsAReturnFileAndWaitsForItsCorrection) {
    const struct {
        const char* numero;
        std::pair<std::string, std::string> troca;
        const char* codigo;
        const char* linha;
    } casos[] = {
        {"MONTAR0001",
         {"|7896543210012|000|", "|7896543210012|0X0|"},
         "90010",
         "Venda não enviada ao SAT do pedido: "},
        {"MONTAR0002",
         {"|P|32.88|", "|P|3000000000000000|"},
         "90020",
         "Pedido recusado antes do envio ao SAT: "},
    };
    int cupons = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        Entrega("venda-simples.txt", c.numero, {c.troca});
        const Execucao falhou = Roda();
        ASSERT_EQ(falhou.codigo, 0) << falhou.saida << falhou.erros;
        const std::string id = Id(c.numero);
        EXPECT_NE(falhou.saida.find(c.linha + id), std::string::npos) << falhou.saida;
        EXPECT_EQ(falhou.saida.find("Gerado SAT"), std::string::npos) << falhou.saida;
        EXPECT_EQ(CodigoDoRetorno(c.numero), c.codigo) << Retorno(c.numero);
        EXPECT_EQ(Etapas(c.numero), "C");
        const Execucao pendentes = Pendentes();
        EXPECT_NE(pendentes.saida.find(std::string(c.numero) + " 13/12/2026 recusado                  " +
                                       c.codigo + "  "),
                  std::string::npos)
            << pendentes.saida;

        Entrega("venda-simples.txt", c.numero);
        const Execucao corrigida = Roda();
        ASSERT_EQ(corrigida.codigo, 0) << corrigida.saida << corrigida.erros;
        EsperaEmitidaUmaVez(c.numero, ChaveDoPedido(c.numero), ++cupons);
    }
}

// The product's stored NCM is wrong: nothing the front end can correct. The technician fixes the
// product and sends the sale again.
TEST_F(RecusasPrograma, TheTechnicianSendsARefusedSaleAgainOnceItsProductIsFixed) {
    const std::string ncm = Texto(Consulta("select codigo_ncm from produtos where id = 1")[0][0]);
    Altera("update produtos set codigo_ncm = '123' where id = 1");
    Entrega("venda-simples.txt", "PRODUTO001");
    ASSERT_EQ(Roda().codigo, 0);
    ASSERT_EQ(Etapas("PRODUTO001"), "C");
    const Execucao cedo = Roda({}, {"--reenviar", "PRODUTO001"});
    EXPECT_EQ(cedo.codigo, 6) << cedo.saida << cedo.erros;
    EXPECT_EQ(Etapas("PRODUTO001"), "C");
    EXPECT_EQ(Cupons(), 0);

    Altera("update produtos set codigo_ncm = ? where id = 1", {ncm});
    const Execucao reenvio = Roda({}, {"--reenviar", "PRODUTO001"});
    EXPECT_EQ(reenvio.codigo, 0) << reenvio.saida << reenvio.erros;
    EXPECT_NE(reenvio.saida.find("Pedido reenviado: " + Id("PRODUTO001") + " (número PRODUTO001)"),
              std::string::npos)
        << reenvio.saida;
    const Execucao outraVez = Roda({}, {"--reenviar", "PRODUTO001"});
    EXPECT_EQ(outraVez.codigo, 5) << outraVez.saida << outraVez.erros;
    EXPECT_NE(outraVez.erros.find("não está recusado neste caixa"), std::string::npos) << outraVez.erros;
    EsperaEmitidaUmaVez("PRODUTO001", ChaveDoPedido("PRODUTO001"));
}

}  // namespace
}  // namespace programa
