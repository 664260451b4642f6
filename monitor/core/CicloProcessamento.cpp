// The processing cycle: the scan of the hand-off folder and the issuing of the
// sale it imported.
#include <exception>
#include <stdexcept>
#include <string>

#include "issuing/cfe/ConfereCFe.h"
#include "issuing/cfe/GerarSAT.h"
#include "issuing/recuperacao/CopiaDoCupom.h"
#include "issuing/recuperacao/DesfechoEnvio.h"
#include "issuing/recuperacao/EnvioProtegido.h"
#include "issuing/recuperacao/EtapaEnvio.h"
#include "issuing/retorno/ArquivoRetorno.h"
#include "monitor/core/EstadoMonitor.h"
#include "platform/core/Directory.h"
#include "platform/core/PontoDeParada.h"
#include "sat/cfe/CFe.h"

namespace monitor {

bool MonitorSAT::Timer1Timer() {
    // A new connection and the start-up again: its recovery settles the sale that the loss left
    // half-way before anything new is imported.
    if (ConexaoPerdida(Ctx()) && !FormShow()) return false;
    // Without an initialised SAT (or without the terminal) a sale imported now
    // could not be issued: the start-up is tried again instead, as a showing would.
    if ((!SatInicializado() || CaixaOcupado()) && (!Inicia(true) || !SatInicializado())) return false;
    Estado& e = *estado_;
    try {
        if (!TomaCaixa()) {
            e.modulos.fiscal->FiscalSAT1.DesInicializar();
            return false;
        }
        Informa("Verificando...");
        e.recuperacao.Recupera();
        e.sIDPedido = 0;
        AbreVendas(0);
        const bool aVezDoAguardado = e.arquivoNoCicloAnterior;
        e.arquivoNoCicloAnterior = false;
        if (aVezDoAguardado) {
            e.sIDPedido = e.recuperacao.ProximoPedidoAReenviar();
            if (e.sIDPedido > 0) {
                e.visor.AdicionaLinha("Pedido reenviado: " + std::to_string(e.sIDPedido));
                return ProcessarPedido();
            }
        }
        bool doArquivo = false;
        // Sorted by name without regard to case: the order of the Windows
        // listing that the front ends' numbering relies on.
        for (const auto& arquivo : platform::ListFilesWithExtension(e.pastaPrograma / "txt", "txt")) {
            if (e.importacao.CarregaDadosClientDataSet(arquivo)) {
                e.sIDPedido =
                    static_cast<std::int32_t>(e.modulos.zarvell->CdsPedidos.FieldByName("ID").AsInteger());
                for (int antigo : e.importacao.Substituidos())
                    e.visor.AdicionaLinha("Pedido substituído pelo arquivo corrigido: " +
                                          std::to_string(antigo));
                e.visor.AdicionaLinha("Processado o arquivo: " + arquivo.string());
                doArquivo = true;
                break;
            }
            if (!e.importacao.Recusa().empty())
                e.visor.AdicionaLinha("Arquivo recusado e movido para txt/recusados: " + arquivo.string() +
                                      " (" + e.importacao.Recusa() + ")");
            // Without the connection every other file would fail alike, each with its boxes.
            if (ConexaoPerdida(Ctx()))
                throw std::runtime_error("o arquivo " + arquivo.filename().string() + " não foi importado");
        }
        if (e.sIDPedido <= 0) {
            // With no new sale, one the device never authorised goes again.
            e.sIDPedido = e.recuperacao.ProximoPedidoAReenviar();
            if (e.sIDPedido > 0) e.visor.AdicionaLinha("Pedido reenviado: " + std::to_string(e.sIDPedido));
        }
        if (e.sIDPedido <= 0) {
            Informa("Aguardando...");
            return true;
        }
        const bool concluido = ProcessarPedido();
        e.arquivoNoCicloAnterior = doArquivo && concluido;
        return concluido;
    } catch (const std::exception& erro) {
        // The driver switches the timer on again, so the monitor goes back
        // to waiting rather than stopping until a restart.
        MostraErro(erro);
        e.visor.MostraInforma("Aguardando...");
        return false;
    }
}

bool MonitorSAT::ProcessarPedido() {
    Estado& e = *estado_;
    ModulosMonitor& m = e.modulos;
    const std::string pedido = std::to_string(e.sIDPedido);

    Informa("Processando...");
    AbreVendas(e.sIDPedido);
    // The sale stays marked to send (stage Reenviar) until the send commits
    // its session: a stop before that leaves it to ProximoPedidoAReenviar.
    if (m.zarvell->CdsPedidos.IsEmpty()) {
        issuing::ApagaEtapa(*Ctx().conexao, e.sIDPedido);
    } else {
        const int idPedido = static_cast<int>(m.zarvell->CdsPedidos.FieldByName("ID").AsInteger());
        // A number stored before the import checked it: the device would issue a coupon whose
        // return file cannot be written, and the front end would never learn of it.
        try {
            issuing::NomeArquivoRetorno({}, m.zarvell->CdsPedidos.FieldByName("NUMDAV").AsString());
        } catch (const std::invalid_argument& erro) {
            issuing::MarcaRecusada(*Ctx().conexao, idPedido, issuing::kCodigoNaoMontado, erro.what());
            e.visor.AdicionaLinha("Pedido recusado antes do envio ao SAT: " + pedido + " (" + erro.what() +
                                  "); aguarda correção");
            AbreVendas(0);
            Informa("Aguardando...");
            return true;
        }
        platform::PontoDeParada("gerar");
        issuing::FalhaMontagem falha;
        try {
            if (!issuing::GerarSAT(*m.zarvell, *m.produtos, m.config, *m.fiscal, idPedido, &falha)) {
                RecusaAntesDoEnvio(idPedido, falha.codigo != 0 ? falha.codigo : issuing::kCodigoNaoMontado,
                                   "CF-e não gerado: " + falha.mensagem, true);
            } else {
                issuing::ConfereAntesDoEnvio(m.fiscal->FiscalSAT1.CFe());
                e.visor.AdicionaLinha("Gerado SAT do pedido: " + pedido);
                Envia(idPedido);
            }
        } catch (const issuing::EVendaNaoEnviada& naoEnviada) {
            // The device never sees it: the front end learns why from the return file, with the
            // program's own code, and the sale waits for its correction.
            e.visor.AdicionaLinha("Venda não enviada ao SAT do pedido: " + pedido + " (" +
                                  std::to_string(naoEnviada.Codigo()) + ")");
            e.visor.AdicionaLinha(naoEnviada.what());
            RecusaAntesDoEnvio(idPedido, naoEnviada.Codigo(), naoEnviada.what(), false);
        }
    }
    AbreVendas(0);
    Informa("Aguardando...");
    return true;
}

void MonitorSAT::Envia(int idPedido) {
    Estado& e = *estado_;
    sat::TFiscalSAT& sat = e.modulos.fiscal->FiscalSAT1;
    const std::string pedido = std::to_string(idPedido);
    sat.CFe().GerarXML();
    // The session is committed in the header before the call, so that
    // a stop from here on is settled by the recovery.
    issuing::TEnvioProtegido envio(*Ctx().conexao, sat, idPedido);
    // The copy in SAT/CFeVenda is made once the coupon is recorded, not before.
    issuing::TCopiaDoCupom copia(sat);
    sat.EnviarDadosVenda();
    while (envio.NovaSessaoSeDeOutroCaixa(sat.Resposta())) sat.EnviarDadosVenda();
    const sat::TFiscalSATResposta& resposta = sat.Resposta();
    envio.Respondido(resposta);
    if (resposta.codigoDeRetorno == 6000) {
        e.visor.AdicionaLinha("Enviado SAT do pedido: " + pedido);
        sat.CFe().GerarXML();
        const std::string chave = sat.CFe().infCFe.ID;
        // The coupon exists now: a failure to keep its key or answer is
        // shown, and the customer still gets the receipt and the front end
        // its return file; the recovery then records them from the device.
        bool registrado = false;
        try {
            registrado =
                e.registro.Grava_DadosSAT(idPedido, chave, resposta.codigoSEFAZ, resposta.numeroSessao);
            e.registro.GravaArquivoXML(chave, resposta.RetornoStr);
        } catch (const std::exception& erro) {
            // With the connection gone the recovery records it all, receipt included,
            // once the database is back: nothing more of it is done now.
            if (ConexaoPerdida(Ctx())) throw;
            registrado = false;
            Ctx().Ui().ShowError(erro.what());
        }
        platform::PontoDeParada("extrato");
        // Committed before the printer gets a byte: from here the receipt
        // counts as printed, whole or cut, and nothing prints it again by
        // itself (the technician can, with --reimprimir).
        envio.ExtratoImpresso(resposta.mensagemRetorno);
        try {
            sat.ImprimirExtratoResumido();
        } catch (const std::exception& erro) {
            Ctx().Ui().ShowMessage(std::string(erro.what()) +
                                   "\nO extrato não é impresso de novo por si; para reimprimi-lo: "
                                   "monitor-sat --reimprimir " +
                                   e.modulos.zarvell->CdsPedidos.FieldByName("NUMDAV").AsString());
        }
        platform::PontoDeParada("retorno");
        if (!registrado) {
            e.registro.GravaArquivoRetornoSAT("6000", resposta.mensagemRetorno);
            issuing::GravaEtapa(*Ctx().conexao, idPedido, issuing::EtapaEnvio::ChavePendente);
            e.visor.AdicionaLinha("Chave do pedido " + pedido + " (" + chave +
                                  ") não registrada no banco: a recuperação a registra no próximo ciclo");
            return;
        }
    } else {
        e.visor.AdicionaLinha("Erro ao enviar SAT do pedido: " + pedido);
        e.visor.AdicionaLinha("Messagem do retorno: " + resposta.mensagemRetorno);
        e.visor.AdicionaLinha("Mensagem da seFaz: " + resposta.mensagemSEFAZ);
    }
    // An answer that settles nothing is no verdict: the front end is told to wait,
    // and the recovery writes the final code in its place.
    if (envio.Pendente())
        e.registro.GravaArquivoRetornoSAT(issuing::kCodigoRetornoPendente,
                                          issuing::MensagemRetornoPendente(envio.Sessao()));
    else
        e.registro.GravaArquivoRetornoSAT(std::to_string(resposta.codigoDeRetorno), resposta.mensagemRetorno);
    envio.Concluido();
    if (resposta.codigoDeRetorno == 6000) copia.Guarda(*Ctx().conexao, idPedido);
}

void MonitorSAT::RecusaAntesDoEnvio(int idPedido, int codigo, const std::string& mensagem, bool mostra) {
    // Not a moment's fault: the same data would fail every cycle. The sale
    // waits for the front end's corrected file or the technician's resend,
    // and the front end learns why, as for a refusal by the device.
    Estado& e = *estado_;
    issuing::MarcaRecusada(*Ctx().conexao, idPedido, codigo, mensagem);
    if (mostra) {
        e.visor.AdicionaLinha("Pedido recusado antes do envio ao SAT: " + std::to_string(idPedido) + " (" +
                              std::to_string(codigo) + " " + mensagem + "); aguarda correção");
        Ctx().Ui().ShowMessage(mensagem);
    }
    e.registro.GravaArquivoRetornoSAT(std::to_string(codigo), mensagem);
}

}  // namespace monitor
