// A stop of the monitor between the SAT device and the shop's records, on the
// demo shop with the SAT emulator loaded through the real binding: the session
// committed before the call, an authorised coupon that was never recorded, a
// session the device never saw or refused, a return file never written; each
// settled once, and nothing twice when the recovery runs again.
#include "issuing/recuperacao/RecuperacaoSAT.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "data/firebird/Value.h"
#include "issuing/recuperacao/EnvioProtegido.h"
#include "issuing/recuperacao/EtapaEnvio.h"
#include "issuing/retorno/RegistroSAT.h"
#include "sat/cfe/CFe.h"
#include "tests/issuing/cfe/VendaGravada.h"
#include "tests/support/EmitidaUmaVez.h"

namespace {

namespace fs = std::filesystem;

void GravaArquivo(const fs::path& arquivo, const std::string& conteudo) {
    std::ofstream(arquivo, std::ios::binary) << conteudo;
}

std::string Le(const fs::path& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class RecuperacaoTest : public GerarSATTest, protected EmitidaUmaVez {
  protected:
    void SetUp() override {
        GerarSATTest::SetUp();
        PreparaEmulador(3);
        Regime(2);
        fiscal_->FiscalSAT1.Inicializar();
        impressora_ = pasta_ / "impressora.bin";
        fiscal_->FiscalPosPrinter1.SetPorta(impressora_.string());
        registro_ = std::make_unique<issuing::TRegistroSAT>(*zarvell_, pasta_);
        recuperacao_ = std::make_unique<issuing::TRecuperacaoSAT>(
            *zarvell_, *fiscal_, *registro_, [this](const std::string& linha) { log_.push_back(linha); });
    }
    void TearDown() override {
        recuperacao_.reset();
        registro_.reset();
        GerarSATTest::TearDown();
    }

    sat::TFiscalSAT& Sat() { return fiscal_->FiscalSAT1; }

    // Stored whole and marked to send, as the import leaves it; with `aEnviar` false, without
    // any stage row.
    int NovaVenda(const std::string& numDav, bool aEnviar = true) {
        const int id = Grava({.itens = {{.produto = 1}, {.produto = 2, .quantidade = 2}},
                              .pagamentos = {{.tipo = 0, .valor = 100}}});
        Executa("update pedido set numdav = ? where id = ?", {numDav, std::int64_t{id}});
        if (aEnviar) {
            issuing::GravaEtapa(*connection_, id, issuing::EtapaEnvio::Importando);
            issuing::ConcluiImportacao(*connection_, {id});
        }
        return id;
    }

    // What the processing cycle records of an answer, stage by stage.
    void Registra(int id, issuing::TEnvioProtegido& envio) {
        const sat::TFiscalSATResposta& r = Sat().Resposta();
        envio.Respondido(r);
        if (r.codigoDeRetorno == 6000) {
            registro_->Grava_DadosSAT(id, Sat().CFe().infCFe.ID, r.codigoSEFAZ, r.numeroSessao);
            registro_->GravaArquivoXML(Sat().CFe().infCFe.ID, r.RetornoStr);
            envio.ExtratoImpresso(r.mensagemRetorno);
            Sat().ImprimirExtratoResumido();
        }
        zarvell_->Dados_Pedido(id, 0);
        registro_->GravaArquivoRetornoSAT(std::to_string(r.codigoDeRetorno), r.mensagemRetorno);
        envio.Concluido();
    }

    // A stop right after the device answered: the program's memory is gone.
    void EsqueceResposta() {
        Sat().InicializaCFe();
        Sat().Resposta().Clear();
        zarvell_->Dados_Pedido(0, 0);
    }

    struct Cabecalho {
        std::string chave;
        std::optional<std::int64_t> sessao;
        std::int64_t codigoSefaz = 0;
    };
    Cabecalho Le(int id) {
        const db::RowSet r = connection_->Select(
            "select chave_nfe, numerosessao, codigosefaz from pedido where id = ?", {std::int64_t{id}});
        Cabecalho c;
        c.chave = db::ValueToText(r.rows.at(0)[0]);
        if (!db::IsNull(r.rows.at(0)[1])) c.sessao = db::ValueToInt(r.rows.at(0)[1]);
        c.codigoSefaz = db::ValueToInt(r.rows.at(0)[2]);
        return c;
    }
    std::string Etapa(int id) {
        const db::RowSet r =
            connection_->Select("select etapa from pedido_sat where idpedido = ?", {std::int64_t{id}});
        return r.rows.empty() ? std::string() : db::ValueToText(r.rows[0][0]);
    }
    std::int64_t Conta(const std::string& sql, const std::vector<db::Value>& valores = {}) {
        return db::ValueToInt(connection_->Select(sql, valores).rows.at(0).at(0));
    }
    // Coupons the device has issued (its own counter).
    int CuponsEmitidos() {
        const std::string estado = ::Le(pasta_ / "emulador" / "estado.txt");
        const auto inicio = estado.find("ultimoNumeroCFe=");
        if (inicio == std::string::npos) return 0;
        return std::stoi(estado.substr(inicio + 16));
    }
    std::string Impresso() {
        fiscal_->FiscalPosPrinter1.Desativar();
        return ::Le(impressora_);
    }
    fs::path Retorno(const std::string& numDav) const {
        return pasta_ / "Retorno" / ("47351928000184_" + numDav + ".txt");
    }
    void AcrescentaAoEmulador(const std::string& linhas) {
        std::ofstream(pasta_ / "emulador.ini", std::ios::binary | std::ios::app) << linhas;
    }
    bool NoLog(const std::string& trecho) const {
        for (const std::string& linha : log_)
            if (linha.find(trecho) != std::string::npos) return true;
        return false;
    }

    // What EmitidaUmaVez reads; one more run is a recovery pass with the program's memory gone.
    std::string ChaveDoPedido(const std::string& numDav) override {
        const db::RowSet r = connection_->Select("select chave_nfe from pedido where numdav = ?", {numDav});
        return r.rows.size() == 1 ? db::ValueToText(r.rows[0][0]) : std::string();
    }
    std::string VersaoDaResposta(const std::string& chave) override {
        const db::RowSet r =
            connection_->Select("select rdb$record_version from nfe_xml where chave = ?", {chave});
        return r.rows.size() == 1 ? db::ValueToText(r.rows[0][0]) : std::string();
    }
    fs::path ArquivoDeRetorno(const std::string& numDav) override { return Retorno(numDav); }
    std::string Recibos() override { return Impresso(); }
    int CuponsNoSat() override { return CuponsEmitidos(); }
    void RodaDeNovo() override {
        EsqueceResposta();
        log_.clear();
        EXPECT_EQ(recuperacao_->Recupera(), 0);
        EXPECT_TRUE(log_.empty()) << log_.at(0);
        EXPECT_EQ(recuperacao_->ProximoPedidoAReenviar(), 0);
    }

    fs::path impressora_;
    std::unique_ptr<issuing::TRegistroSAT> registro_;
    std::unique_ptr<issuing::TRecuperacaoSAT> recuperacao_;
    std::vector<std::string> log_;
};

TEST_F(RecuperacaoTest, TheSessionIsCommittedBeforeTheCallAndTheSaleCarriesExactlyIt) {
    const int id = NovaVenda("S-1");
    ASSERT_TRUE(Gera(id));
    // What another connection sees at the moment the device library is about to be called.
    std::optional<std::int64_t> vistaNaChamada;
    int sessaoDaChamada = -1;
    Sat().OnEnviarDadosVenda = [&](const std::string&, std::string&) {
        sessaoDaChamada = Sat().numeroSessao();
        db::Connection outra;
        outra.Open(connection_->Params());
        const db::RowSet r = outra.Select("select numerosessao from pedido where id = ?", {std::int64_t{id}});
        if (!db::IsNull(r.rows.at(0)[0])) vistaNaChamada = db::ValueToInt(r.rows.at(0)[0]);
    };
    issuing::TEnvioProtegido envio(*connection_, Sat(), id);
    Sat().EnviarDadosVenda();
    ASSERT_EQ(Sat().Resposta().codigoDeRetorno, 6000) << Sat().RespostaComando();
    ASSERT_TRUE(vistaNaChamada.has_value());
    EXPECT_EQ(*vistaNaChamada, envio.Sessao());
    EXPECT_EQ(sessaoDaChamada, envio.Sessao());
    EXPECT_EQ(Sat().Resposta().numeroSessao, envio.Sessao());
    EXPECT_EQ(Etapa(id), "E");

    // Only the sale carries it: the next command draws its own.
    Sat().OnEnviarDadosVenda = nullptr;
    Sat().ConsultarSAT();
    EXPECT_NE(Sat().Resposta().numeroSessao, envio.Sessao());
}

TEST_F(RecuperacaoTest, AnAnswerWithoutFieldsLeavesTheCommittedSessionForTheRecovery) {
    const int id = NovaVenda("S-2");
    ASSERT_TRUE(Gera(id));
    AcrescentaAoEmulador("[FALHAS]\r\nRespostaLixo=S\r\nFuncoes=EnviarDadosVenda\r\n");
    int sessao = 0;
    {
        issuing::TEnvioProtegido envio(*connection_, Sat(), id);
        sessao = envio.Sessao();
        Sat().EnviarDadosVenda();
        ASSERT_EQ(Sat().Resposta().codigoDeRetorno, 0);
        Registra(id, envio);
    }
    EXPECT_EQ(Le(id).sessao, sessao);
    EXPECT_EQ(Etapa(id), "E");
}

TEST_F(RecuperacaoTest, AnAuthorisedCouponNeverRecordedIsRecordedOnceWithReceiptAndReturnFile) {
    const int id = NovaVenda("S-3");
    ASSERT_TRUE(Gera(id));
    std::string chave, mensagem, resposta;
    int sessao = 0;
    {
        issuing::TEnvioProtegido envio(*connection_, Sat(), id);
        sessao = envio.Sessao();
        Sat().EnviarDadosVenda();
        ASSERT_EQ(Sat().Resposta().codigoDeRetorno, 6000) << Sat().RespostaComando();
        chave = Sat().CFe().infCFe.ID;
        mensagem = Sat().Resposta().mensagemRetorno;
        resposta = Sat().Resposta().RetornoStr;
        Sat().ImprimirExtratoResumido();
    }
    const std::string reciboOriginal = Impresso();
    fs::remove(impressora_);
    EsqueceResposta();
    ASSERT_EQ(CuponsEmitidos(), 1);
    ASSERT_EQ(Le(id).chave, "");

    EXPECT_EQ(recuperacao_->Recupera(), 1);
    const Cabecalho cab = Le(id);
    EXPECT_EQ(cab.sessao, sessao);
    EXPECT_EQ(Conta("select count(*) from nfe_xml where chave = ? and arquivo = ?", {chave, resposta}), 1);
    EXPECT_EQ(Impresso(), reciboOriginal);
    const std::string retorno = ::Le(Retorno("S-3"));
    EXPECT_NE(retorno.find("S-3|40|47351928000184|"), std::string::npos);
    EXPECT_NE(retorno.find("||6000|" + mensagem + "|"), std::string::npos) << retorno;
    EXPECT_EQ(Etapa(id), "");
    EXPECT_TRUE(NoLog("Recuperado o pedido: " + std::to_string(id) + " (chave " + chave)) << log_.at(0);

    // Again: nothing to settle, nothing written, no second coupon, no second receipt.
    EsperaEmitidaUmaVez("S-3", chave);
}

// The device never authorised the committed session: it never got the sale, or refused it.
TEST_F(RecuperacaoTest, ASessionTheDeviceDidNotAuthoriseIsSentAgainWithANewSessionAndOneCoupon) {
    struct Caso {
        const char* nome;
        bool enviada;  // false: stopped before the call
        const char* motivo;
    };
    const Caso casos[] = {
        {"never reached the device", false, "desconhecida pelo SAT"},
        // A wrong activation code: a refusal the device keeps under the session, as any answer.
        {"refused by the device", true, "recusada pelo SAT: 6001"},
    };
    int emitidos = 0;
    int numero = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const std::string numDav = "R-" + std::to_string(++numero);
        const int id = NovaVenda(numDav);
        ASSERT_TRUE(Gera(id));
        int primeira = 0;
        {
            issuing::TEnvioProtegido envio(*connection_, Sat(), id);
            primeira = envio.Sessao();
            if (caso.enviada) {
                const std::string codigo = fiscal_->sCodAtivacao;
                fiscal_->sCodAtivacao = "00000000";
                Sat().EnviarDadosVenda();
                fiscal_->sCodAtivacao = codigo;
                ASSERT_EQ(Sat().Resposta().codigoDeRetorno, 6001) << Sat().RespostaComando();
            }
        }
        EsqueceResposta();
        log_.clear();

        EXPECT_EQ(recuperacao_->Recupera(), 1);
        EXPECT_TRUE(
            NoLog("Pedido a reenviar: " + std::to_string(id) + " (sessão " + std::to_string(primeira)))
            << (log_.empty() ? "" : log_[0]);
        EXPECT_TRUE(NoLog(caso.motivo)) << (log_.empty() ? "" : log_[0]);
        EXPECT_FALSE(Le(id).sessao.has_value());
        EXPECT_EQ(recuperacao_->Recupera(), 0);

        // The cycle's send path takes it; the mark stays until the send commits its session, so
        // a stop in between leaves it to send.
        ASSERT_EQ(recuperacao_->ProximoPedidoAReenviar(), id);
        EXPECT_EQ(recuperacao_->ProximoPedidoAReenviar(), id);
        ASSERT_TRUE(Gera(id));
        {
            issuing::TEnvioProtegido envio(*connection_, Sat(), id);
            EXPECT_EQ(recuperacao_->ProximoPedidoAReenviar(), 0);
            EXPECT_NE(envio.Sessao(), primeira);
            Sat().EnviarDadosVenda();
            ASSERT_EQ(Sat().Resposta().codigoDeRetorno, 6000) << Sat().RespostaComando();
            Registra(id, envio);
        }
        EXPECT_EQ(CuponsEmitidos(), ++emitidos);
        EXPECT_EQ(Le(id).chave, Sat().CFe().infCFe.ID);
        EXPECT_EQ(Etapa(id), "");
        EXPECT_EQ(recuperacao_->Recupera(), 0);
    }
}

TEST_F(RecuperacaoTest, ARefusalTheCycleRecordedClearsTheSessionAndIsNotSentAgain) {
    const int id = NovaVenda("S-4");
    ASSERT_TRUE(Gera(id));
    AcrescentaAoEmulador("[FALHAS]\r\nCodigoRetornoProximo=06010\r\n");
    std::string mensagem;
    {
        issuing::TEnvioProtegido envio(*connection_, Sat(), id);
        Sat().EnviarDadosVenda();
        ASSERT_EQ(Sat().Resposta().codigoDeRetorno, 6010);
        mensagem = Sat().Resposta().mensagemRetorno;
        Registra(id, envio);
    }
    EXPECT_FALSE(Le(id).sessao.has_value());
    // Refused for its content: it waits to be corrected, with the device's code and message.
    EXPECT_EQ(Etapa(id), "C");
    const db::RowSet etapa =
        connection_->Select("select mensagem from pedido_sat where idpedido = ?", {std::int64_t{id}});
    EXPECT_EQ(db::ValueToText(etapa.rows.at(0)[0]), "6010 " + mensagem);
    EXPECT_NE(::Le(Retorno("S-4")).find("||6010|"), std::string::npos);
    EXPECT_EQ(recuperacao_->Recupera(), 0);
    EXPECT_EQ(recuperacao_->ProximoPedidoAReenviar(), 0);
}

// Stopped after the key was written: before the receipt, or after it and before the return file.
TEST_F(RecuperacaoTest, ARecordingStoppedHalfWayIsFinishedWithoutASecondReceiptOnceItWasPrinted) {
    struct Caso {
        const char* nome;
        bool impresso;
    };
    int numero = 0;
    for (const Caso caso : {Caso{"before the receipt", false}, Caso{"after the receipt", true}}) {
        SCOPED_TRACE(caso.nome);
        const std::string numDav = "H-" + std::to_string(++numero);
        const int id = NovaVenda(numDav);
        ASSERT_TRUE(Gera(id));
        std::string chave, mensagem;
        {
            issuing::TEnvioProtegido envio(*connection_, Sat(), id);
            Sat().EnviarDadosVenda();
            const sat::TFiscalSATResposta& r = Sat().Resposta();
            ASSERT_EQ(r.codigoDeRetorno, 6000);
            chave = Sat().CFe().infCFe.ID;
            mensagem = r.mensagemRetorno;
            registro_->Grava_DadosSAT(id, chave, r.codigoSEFAZ, r.numeroSessao);
            registro_->GravaArquivoXML(chave, r.RetornoStr);
            if (caso.impresso) {
                Sat().ImprimirExtratoResumido();
                envio.ExtratoImpresso(mensagem);
            }
        }
        const std::string antes = Impresso();
        fs::remove(impressora_);
        EsqueceResposta();

        EXPECT_EQ(recuperacao_->Recupera(), 1);
        EXPECT_NE(::Le(Retorno(numDav)).find("||6000|" + mensagem + "|"), std::string::npos);
        EXPECT_EQ(Le(id).chave, chave);
        EXPECT_EQ(Etapa(id), "");
        if (caso.impresso) {
            EXPECT_EQ(Impresso(), "");
            EXPECT_TRUE(NoLog("Arquivo de retorno gravado do pedido: " + std::to_string(id)));
        } else {
            EXPECT_GT(Impresso().size(), 200u);
            EXPECT_TRUE(NoLog("Recuperado o pedido: " + std::to_string(id)));
        }
        fs::remove(Retorno(numDav));
        EXPECT_EQ(recuperacao_->Recupera(), 0);
        EXPECT_FALSE(fs::exists(Retorno(numDav)));
        (void)antes;
    }
}

// The header's key update failed (shown, and the cycle went on): the sale stays open and the
// recovery records it from the device.
TEST_F(RecuperacaoTest, AnAuthorisedSaleWhoseHeaderMissedItsKeyStaysOpenForTheRecovery) {
    const int id = NovaVenda("K-1");
    ASSERT_TRUE(Gera(id));
    std::string chave;
    {
        issuing::TEnvioProtegido envio(*connection_, Sat(), id);
        Sat().EnviarDadosVenda();
        envio.Respondido(Sat().Resposta());
        ASSERT_EQ(Sat().Resposta().codigoDeRetorno, 6000);
        chave = Sat().CFe().infCFe.ID;
        envio.ExtratoImpresso(Sat().Resposta().mensagemRetorno);
        zarvell_->Dados_Pedido(id, 0);
        registro_->GravaArquivoRetornoSAT("6000", Sat().Resposta().mensagemRetorno);
        // What the cycle does when the header refused the key.
        issuing::GravaEtapa(*connection_, id, issuing::EtapaEnvio::ChavePendente);
    }
    EXPECT_EQ(Etapa(id), "K");
    const std::string relato = ::Le(Retorno("K-1"));
    fs::remove(Retorno("K-1"));
    EsqueceResposta();

    EXPECT_EQ(recuperacao_->Recupera(), 1);
    EXPECT_EQ(Le(id).chave, chave);
    EXPECT_EQ(Conta("select count(*) from nfe_xml where chave = ?", {chave}), 1);
    EXPECT_EQ(Etapa(id), "");
    EXPECT_EQ(CuponsEmitidos(), 1);
    // The receipt went to the printer and the return file out: the recovery records, it does
    // not print nor write.
    EXPECT_EQ(Impresso(), "");
    EXPECT_FALSE(fs::exists(Retorno("K-1")));
    EXPECT_NE(relato.find("||6000|"), std::string::npos);
    EXPECT_TRUE(NoLog("extrato já impresso"));
    EXPECT_EQ(recuperacao_->Recupera(), 0);
}

// The device answers "unknown session" for a sale it did authorise: its session memory is gone
// (a power cut, a unit replaced). Its last coupon is one no sale has, so the sale is not sent
// again: the technician is told, naming the key, and the sale stays as it is. Before, the sale
// was sent again and issued twice.
TEST_F(RecuperacaoTest, AnUnknownLastCouponOnTheDeviceStopsTheResendAndNamesTheKey) {
    const int id = NovaVenda("U-1");
    ASSERT_TRUE(Gera(id));
    int sessao = 0;
    std::string chave;
    {
        issuing::TEnvioProtegido envio(*connection_, Sat(), id);
        sessao = envio.Sessao();
        Sat().EnviarDadosVenda();
        ASSERT_EQ(Sat().Resposta().codigoDeRetorno, 6000) << Sat().RespostaComando();
        chave = Sat().CFe().infCFe.ID;
    }
    fs::remove_all(pasta_ / "emulador" / "sessoes");
    EsqueceResposta();
    log_.clear();

    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_EQ(recuperacao_->Recupera(), 0);
        EXPECT_TRUE(NoLog("Pedido " + std::to_string(id) + " não reenviado: o SAT não conhece a sessão " +
                          std::to_string(sessao)))
            << ::testing::PrintToString(log_);
        EXPECT_TRUE(NoLog(chave)) << ::testing::PrintToString(log_);
        EXPECT_EQ(recuperacao_->ProximoPedidoAReenviar(), 0);
        EXPECT_EQ(Etapa(id), "E");
        EXPECT_EQ(Le(id).sessao, sessao);
        EXPECT_EQ(CuponsEmitidos(), 1);
    }
    // Told in a box once, not at every pass.
    const auto avisos = boxes_.Texts(ui::ScriptedUserInterface::Kind::Warning);
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_NE(avisos[0].find(chave), std::string::npos) << avisos[0];
}

// A Retorno folder that cannot be written: the authorised sale keeps its last stage until it can.
TEST_F(RecuperacaoTest, AReturnFileThatCouldNotBeWrittenIsWrittenOnceTheFolderIsBack) {
    const int id = NovaVenda("W-1");
    ASSERT_TRUE(Gera(id));
    GravaArquivo(pasta_ / "Retorno", "um arquivo no lugar da pasta");
    std::string mensagem;
    {
        issuing::TEnvioProtegido envio(*connection_, Sat(), id);
        Sat().EnviarDadosVenda();
        ASSERT_EQ(Sat().Resposta().codigoDeRetorno, 6000);
        mensagem = Sat().Resposta().mensagemRetorno;
        EXPECT_ANY_THROW(Registra(id, envio));
    }
    const std::string recibo = Impresso();
    ASSERT_GT(recibo.size(), 200u);
    EsqueceResposta();
    EXPECT_EQ(Etapa(id), "R");

    EXPECT_EQ(recuperacao_->Recupera(), 0);
    EXPECT_TRUE(NoLog("Recuperação do pedido " + std::to_string(id) + " adiada: "));
    EXPECT_EQ(Etapa(id), "R");

    fs::remove(pasta_ / "Retorno");
    EXPECT_EQ(recuperacao_->Recupera(), 1);
    EXPECT_NE(::Le(Retorno("W-1")).find("||6000|" + mensagem + "|"), std::string::npos);
    EXPECT_EQ(Impresso(), recibo);
    EXPECT_EQ(Etapa(id), "");
    EXPECT_EQ(recuperacao_->Recupera(), 0);
}

// Issued under a number stored before the import checked it: the return file cannot be named. The
// coupon is recorded whole, the log says so once, and the sale is not left open for ever.
TEST_F(RecuperacaoTest, AnIssuedSaleWhoseNumberCannotNameItsReturnFileIsFinishedAndToldOnce) {
    const int id = NovaVenda("../X1");
    ASSERT_TRUE(Gera(id));
    {
        issuing::TEnvioProtegido envio(*connection_, Sat(), id);
        Sat().EnviarDadosVenda();
        ASSERT_EQ(Sat().Resposta().codigoDeRetorno, 6000);
        EXPECT_ANY_THROW(Registra(id, envio));
    }
    EXPECT_EQ(Etapa(id), "R");
    const std::string recibo = Impresso();

    EXPECT_EQ(recuperacao_->Recupera(), 1);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0].rfind("Pedido " + std::to_string(id) + " concluído sem arquivo de retorno (chave ", 0),
              0u)
        << log_[0];
    EXPECT_NE(log_[0].find("O número do pedido \"../X1\""), std::string::npos) << log_[0];
    EXPECT_EQ(Etapa(id), "");
    EXPECT_EQ(Impresso(), recibo);
    log_.clear();
    EXPECT_EQ(recuperacao_->Recupera(), 0);
    EXPECT_TRUE(log_.empty());
}

// Stopped after the key was written, and the device has since let the session go (it keeps only
// its last sessions): the answer kept in the database finishes the recording.
TEST_F(RecuperacaoTest, AKeyedSaleTheDeviceNoLongerKnowsIsFinishedFromTheStoredAnswer) {
    const int id = NovaVenda("G-1");
    ASSERT_TRUE(Gera(id));
    std::string chave, mensagem;
    {
        issuing::TEnvioProtegido envio(*connection_, Sat(), id);
        Sat().EnviarDadosVenda();
        const sat::TFiscalSATResposta& r = Sat().Resposta();
        ASSERT_EQ(r.codigoDeRetorno, 6000);
        chave = Sat().CFe().infCFe.ID;
        mensagem = r.mensagemRetorno;
        registro_->Grava_DadosSAT(id, chave, r.codigoSEFAZ, 999999);
        registro_->GravaArquivoXML(chave, r.RetornoStr);
    }
    EsqueceResposta();

    EXPECT_EQ(recuperacao_->Recupera(), 1);
    EXPECT_TRUE(
        NoLog("Recuperado o pedido: " + std::to_string(id) + " (chave " + chave + ", resposta guardada"))
        << (log_.empty() ? "" : log_[0]);
    EXPECT_NE(::Le(Retorno("G-1")).find("||6000|" + mensagem + "|"), std::string::npos);
    EsperaEmitidaUmaVez("G-1", chave);
}

TEST_F(RecuperacaoTest, OnlyThisTerminalsSalesAreSettledAndAnUnreachableDeviceLeavesThemAsTheyAre) {
    const int outro = NovaVenda("T-2", false);
    Executa("update pedido set caixa = '002', numerosessao = 4711 where id = ?", {std::int64_t{outro}});
    const int id = NovaVenda("T-1");
    { issuing::TEnvioProtegido envio(*connection_, Sat(), id); }
    AcrescentaAoEmulador("[FALHAS]\r\nCodigoRetorno=11098\r\nFuncoes=ConsultarNumeroSessao\r\n");
    EXPECT_EQ(recuperacao_->Recupera(), 0);
    EXPECT_TRUE(NoLog("Recuperação do pedido " + std::to_string(id) + " adiada: o SAT respondeu 11098"));
    EXPECT_TRUE(Le(id).sessao.has_value());
    EXPECT_EQ(Etapa(id), "E");

    Sat().DesInicializar();
    log_.clear();
    EXPECT_EQ(recuperacao_->Recupera(), 0);
    EXPECT_TRUE(NoLog("FiscalSAT não foi inicializado corretamente"));
    EXPECT_EQ(Le(outro).sessao, 4711);
    EXPECT_EQ(Etapa(outro), "");
}

// A stop during the import left sales under the mark of an import under way: this terminal's are
// removed whole (header, items, payments, stage row), also when the header was never stored;
// another terminal's, possibly being imported right now, are left alone.
TEST_F(RecuperacaoTest, SalesAStopLeftHalfImportedAreRemovedForThisTerminalOnly) {
    const int nossa = NovaVenda("I-1", false);
    const int outra = NovaVenda("I-2", false);
    Executa("update pedido set caixa = '002' where id = ?", {std::int64_t{outra}});
    const std::string dono = issuing::DonoDaImportacao("001", 1);
    const std::string outroDono = issuing::DonoDaImportacao("002", 1);
    issuing::GravaEtapa(*connection_, nossa, issuing::EtapaEnvio::Importando, dono);
    issuing::GravaEtapa(*connection_, outra, issuing::EtapaEnvio::Importando, outroDono);
    constexpr int kSemCabecalho = 990001;
    constexpr int kSemCabecalhoOutro = 990002;
    issuing::GravaEtapa(*connection_, kSemCabecalho, issuing::EtapaEnvio::Importando, dono);
    issuing::GravaEtapa(*connection_, kSemCabecalhoOutro, issuing::EtapaEnvio::Importando, outroDono);

    EXPECT_EQ(recuperacao_->Recupera(), 2);
    EXPECT_TRUE(NoLog("Importação interrompida desfeita: pedido " + std::to_string(nossa) +
                      " (número I-1); o arquivo será importado de novo"))
        << (log_.empty() ? "" : log_[0]);
    EXPECT_TRUE(NoLog("Importação interrompida desfeita: pedido " + std::to_string(kSemCabecalho) +
                      "; o arquivo será importado de novo"));
    for (const char* tabela : {"pedido_itens", "pedido_formapag", "pedido_sat"}) {
        EXPECT_EQ(Conta(std::string("select count(*) from ") + tabela + " where idpedido = ?",
                        {std::int64_t{nossa}}),
                  0)
            << tabela;
        EXPECT_GT(Conta(std::string("select count(*) from ") + tabela + " where idpedido = ?",
                        {std::int64_t{outra}}),
                  0)
            << tabela;
    }
    EXPECT_EQ(Conta("select count(*) from pedido where id = ?", {std::int64_t{nossa}}), 0);
    EXPECT_EQ(Etapa(kSemCabecalho), "");
    EXPECT_EQ(Etapa(kSemCabecalhoOutro), "I");
    EXPECT_EQ(Etapa(outra), "I");
    EXPECT_EQ(recuperacao_->ProximoPedidoAReenviar(), 0);

    log_.clear();
    EXPECT_EQ(recuperacao_->Recupera(), 0);
    EXPECT_TRUE(log_.empty());
}

}  // namespace
