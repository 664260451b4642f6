#include "issuing/recuperacao/RecuperacaoSAT.h"

#include <cstdint>
#include <stdexcept>

#include "data/recordset/Connection.h"
#include "data/recordset/Contexto.h"
#include "data/settings/FuncoesPAF.h"
#include "data/ui/user_interface.h"
#include "issuing/fiscal/DmFiscal.h"
#include "issuing/recuperacao/CopiaDoCupom.h"
#include "issuing/recuperacao/DesfechoEnvio.h"
#include "issuing/recuperacao/EtapaEnvio.h"
#include "issuing/retorno/ArquivoRetorno.h"
#include "issuing/retorno/RegistroSAT.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Text.h"
#include "records/zarvell/DmZarvell.h"
#include "sat/cfe/CFe.h"
#include "sat/device/FiscalSATErro.h"

namespace issuing {

namespace {

std::string Numero(std::int64_t valor) {
    return std::to_string(valor);
}

// Why the loaded sale's return file cannot be named; empty when it can. A number stored before the
// import checked it would otherwise keep its sale open for ever, logged at every pass.
std::string SemNomeDeRetorno(records::TDmZarvell& dm) {
    try {
        NomeArquivoRetorno({}, dm.CdsPedidos.FieldByName("NUMDAV").AsString());
        return {};
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
}

}  // namespace

db::Connection& TRecuperacaoSAT::Conexao() const {
    return *dm_.ctx.conexao;
}

TRecuperacaoSAT::TRecuperacaoSAT(records::TDmZarvell& dm, TDmFiscal& fiscal, TRegistroSAT& registro,
                                 Registro log)
    : dm_(dm), fiscal_(fiscal), registro_(registro), log_(std::move(log)) {}

int TRecuperacaoSAT::Recupera() {
    // Runs before every cycle: a database that cannot be read now must not
    // keep the cycle from importing.
    try {
        return RecuperaPendentes();
    } catch (const std::exception& e) {
        log_(std::string("Recuperação de envios ao SAT não concluída: ") + e.what());
        return 0;
    }
}

int TRecuperacaoSAT::DesfazImportacoes() {
    // Only this process imports for this terminal, and it does not while the
    // recovery runs: every such row is a stop's leftover (of a version that
    // committed each row of the import; now a file is one transaction).
    int desfeitos = 0;
    for (const ImportacaoInterrompida& interrompida :
         ImportacoesInterrompidas(Conexao(), dm_.PAFECF.gCaixa, dm_.ctx.idEmpresa)) {
        const int id = interrompida.id;
        const std::string& numero = interrompida.numDav;
        try {
            ApagaPedidos(Conexao(), {id});
            ++desfeitos;
            log_("Importação interrompida desfeita: pedido " + Numero(id) +
                 (numero.empty() ? std::string() : " (número " + numero + ")") +
                 "; o arquivo será importado de novo");
        } catch (const std::exception& e) {
            log_("Recuperação do pedido " + Numero(id) + " adiada: " + e.what());
        }
    }
    return desfeitos;
}

int TRecuperacaoSAT::RecuperaPendentes() {
    // A sale stored in part would be taken for a duplicate by the scan and
    // its file deleted.
    int acertados = DesfazImportacoes();
    // Every send has its stage row before its session is committed, and keeps
    // it until the sale has its key and return file: the small stage table
    // leads, so the sales table is read by key only. Without key, the session
    // is a send whose outcome was never recorded; with it, a recording that
    // stopped half-way.
    const std::vector<EnvioAberto> abertos = EnviosAbertos(Conexao(), dm_.PAFECF.gCaixa, dm_.ctx.idEmpresa);
    for (const Pendente& pedido : abertos) {
        try {
            if (Acerta(pedido)) ++acertados;
        } catch (const sat::EFiscalSATErro& e) {
            // The device cannot be asked now; every other sale would fail alike.
            log_("Recuperação do pedido " + Numero(pedido.id) + " adiada: " + e.what());
            break;
        } catch (const std::exception& e) {
            log_("Recuperação do pedido " + Numero(pedido.id) + " adiada: " + e.what());
        }
    }
    if (!abertos.empty()) dm_.Dados_Pedido(0, 0);
    return acertados;
}

bool TRecuperacaoSAT::Acerta(const Pendente& pedido) {
    if (pedido.etapa == static_cast<char>(EtapaEnvio::CopiaPendente)) return GuardaCopia(pedido);
    TCopiaDoCupom copia(fiscal_.FiscalSAT1);
    const bool acertado = AcertaEnvio(pedido);
    // Recorded whole now (no stage row left): the copy the shop keeps comes last.
    if (acertado && !fiscal_.FiscalSAT1.CFe().infCFe.ID.empty() &&
        EtapaDoPedido(Conexao(), pedido.id) == kSemEtapa &&
        Conexao()
                .Select("select 1 from pedido where id = ? and chave_nfe = ?",
                        {std::int64_t{pedido.id}, fiscal_.FiscalSAT1.CFe().infCFe.ID})
                .rows.size() == 1) {
        try {
            copia.Guarda(Conexao(), pedido.id);
        } catch (const std::exception& e) {
            log_(std::string("Cópia do cupom do pedido ") + Numero(pedido.id) + " adiada: " + e.what());
        }
    }
    return acertado;
}

bool TRecuperacaoSAT::GuardaCopia(const Pendente& pedido) {
    sat::TFiscalSAT& sat = fiscal_.FiscalSAT1;
    const db::RowSet guardada =
        Conexao().Select("select arquivo from nfe_xml where chave = ?", {pedido.chave});
    if (guardada.rows.empty()) {
        log_("Cópia do cupom do pedido " + Numero(pedido.id) + " abandonada: a resposta do SAT à chave " +
             pedido.chave + " não está guardada no banco");
        ApagaEtapa(Conexao(), pedido.id);
        return true;
    }
    try {
        sat.Resposta().CarregarRetorno(db::ValueToText(guardada.rows[0][0]));
        sat.DecodificaRetorno6000();
    } catch (const std::exception& e) {
        // Only this sale's folder: the other sales are settled all the same.
        log_("Cópia do cupom do pedido " + Numero(pedido.id) + " adiada: " + e.what());
        return false;
    }
    ApagaEtapa(Conexao(), pedido.id);
    log_("Cópia do cupom guardada: pedido " + Numero(pedido.id) + " (chave " + pedido.chave + ")");
    return true;
}

bool TRecuperacaoSAT::AcertaEnvio(const Pendente& pedido) {
    const bool impresso = pedido.etapa == static_cast<char>(EtapaEnvio::ExtratoImpresso) ||
                          pedido.etapa == static_cast<char>(EtapaEnvio::ChavePendente);
    if (impresso && !pedido.chave.empty() && RespostaGuardada(pedido.chave)) {
        if (pedido.etapa == static_cast<char>(EtapaEnvio::ChavePendente))
            ApagaEtapa(Conexao(), pedido.id);
        else
            RegravaRetorno(pedido);
        return true;
    }
    if (!pedido.temSessao) {
        // Stopped between the stage and the session: nothing reached the device.
        if (pedido.chave.empty())
            MarcaReenvio(pedido, "não chegou ao SAT");
        else
            ApagaEtapa(Conexao(), pedido.id);
        return true;
    }

    sat::TFiscalSAT& sat = fiscal_.FiscalSAT1;
    sat.ConsultarNumeroSessao(pedido.sessao);
    const sat::TFiscalSATResposta& r = sat.Resposta();
    const std::string sessao = Numero(pedido.sessao);

    if (r.codigoDeRetorno == 6000 && r.numeroSessao == pedido.sessao) {
        const std::string chave = sat.CFe().infCFe.ID;
        const db::RowSet outro =
            Conexao().Select("select first 1 id from pedido where chave_nfe = ? and id <> ?",
                             {chave, std::int64_t{pedido.id}});
        if (!outro.rows.empty() || (!pedido.chave.empty() && pedido.chave != chave)) {
            // The device keeps another sale's coupon under this number: this
            // sale's send never reached it.
            if (!pedido.chave.empty()) {
                log_("Pedido " + Numero(pedido.id) + ": a sessão " + sessao + " do SAT traz a chave " +
                     chave + ", não a registrada " + pedido.chave + "; nada alterado");
                ApagaEtapa(Conexao(), pedido.id);
                return true;
            }
            MarcaReenvio(pedido, "a sessão " + sessao + " do SAT é do cupom " + chave + " de outro pedido");
            return true;
        }
        RegistraAutorizado(pedido, "resposta do SAT à sessão " + sessao);
        return true;
    }

    const bool naoGuardada = r.codigoDeRetorno == 11003;
    const bool recusada =
        r.numeroSessao == pedido.sessao && r.codigoDeRetorno > 6000 && r.codigoDeRetorno < 7000;
    if (!naoGuardada && !recusada) {
        log_("Recuperação do pedido " + Numero(pedido.id) + " adiada: o SAT respondeu " +
             Numero(r.codigoDeRetorno) + " " + r.mensagemRetorno + " à consulta da sessão " + sessao);
        return false;
    }
    if (pedido.chave.empty() && recusada &&
        ClassificaResposta(r.codigoDeRetorno) == DesfechoEnvio::Recusada) {
        // Refused for its content: sent again it would be refused again. The
        // stop kept the front end from learning it.
        MarcaRecusada(Conexao(), pedido.id, r.codigoDeRetorno, r.mensagemRetorno);
        dm_.Dados_Pedido(pedido.id, 0);
        registro_.GravaArquivoRetornoSAT(Numero(r.codigoDeRetorno), r.mensagemRetorno);
        log_("Pedido recusado pelo SAT: " + Numero(pedido.id) + " (sessão " + sessao + ": " +
             Numero(r.codigoDeRetorno) + " " + r.mensagemRetorno + "); aguarda correção");
        return true;
    }
    if (pedido.chave.empty()) {
        // "Unknown session" also comes from a device that lost its session memory (a power cut,
        // a unit replaced) after issuing this very sale: the device's last coupon must be one the
        // database knows before the sale goes again.
        if (naoGuardada) {
            const std::string desconhecido = UltimoCupomDesconhecido();
            if (!desconhecido.empty()) {
                const std::string aviso =
                    "Pedido " + Numero(pedido.id) + " não reenviado: o SAT não conhece a sessão " + sessao +
                    ", e o último cupom que ele emitiu, " + desconhecido +
                    ", não está registrado em nenhum pedido. Pode ser o cupom deste pedido: "
                    "confira-o no SAT antes de qualquer novo envio; o pedido fica como "
                    "está.";
                log_(aviso);
                if (avisados_.insert(pedido.id).second) dm_.ctx.Ui().ShowWarning(aviso);
                return false;
            }
        }
        MarcaReenvio(pedido, naoGuardada ? "sessão " + sessao + " desconhecida pelo SAT"
                                         : "sessão " + sessao + " recusada pelo SAT: " +
                                               Numero(r.codigoDeRetorno) + " " + r.mensagemRetorno);
        return true;
    }
    // Recorded with its key, but the device no longer keeps the session: the
    // answer kept in the database stands for it.
    const db::RowSet guardada =
        Conexao().Select("select arquivo from nfe_xml where chave = ?", {pedido.chave});
    if (guardada.rows.empty()) {
        log_("Pedido " + Numero(pedido.id) + " (chave " + pedido.chave +
             "): sem a resposta do SAT guardada; arquivo de retorno gravado sem mensagem e extrato não "
             "impresso");
        Pendente semMensagem = pedido;
        semMensagem.mensagem.clear();
        RegravaRetorno(semMensagem);
        return true;
    }
    sat.Resposta().CarregarRetorno(db::ValueToText(guardada.rows[0][0]));
    sat.DecodificaRetorno6000();
    RegistraAutorizado(pedido, "resposta guardada no banco");
    return true;
}

std::string TRecuperacaoSAT::UltimoCupomDesconhecido() {
    sat::TFiscalSAT& sat = fiscal_.FiscalSAT1;
    sat.ConsultarStatusOperacional();
    const sat::TFiscalSATResposta& r = sat.Resposta();
    // Without the device's word the sale is not sent again: a second coupon cannot be undone.
    if (r.codigoDeRetorno != 10000)
        throw sat::EFiscalSATErro("o SAT respondeu " + Numero(r.codigoDeRetorno) + " " + r.mensagemRetorno +
                                  " à consulta do último cupom emitido");
    const std::string chave = platform::DigitsOnly(sat.Status().ULTIMO_CFe);
    if (chave.empty()) return {};
    if (!Conexao().Select("select first 1 1 from pedido where chave_nfe = ?", {chave}).rows.empty())
        return {};
    const rtl::TDateTime quando = sat.Status().DH_CFe;
    return chave + (quando > 0 ? " de " + rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", quando) : std::string());
}

bool TRecuperacaoSAT::RespostaGuardada(const std::string& chave) {
    return !Conexao().Select("select 1 from nfe_xml where chave = ?", {chave}).rows.empty();
}

void TRecuperacaoSAT::RegistraAutorizado(const Pendente& pedido, const std::string& origem) {
    sat::TFiscalSAT& sat = fiscal_.FiscalSAT1;
    const sat::TFiscalSATResposta r = sat.Resposta();
    const std::string chave = sat.CFe().infCFe.ID;
    // A key that does not get into the header leaves the sale as it is, to be asked about again:
    // its stage row must not go without it.
    if (!registro_.Grava_DadosSAT(pedido.id, chave, r.codigoSEFAZ, r.numeroSessao))
        throw std::runtime_error("a chave " + chave + " não foi gravada no pedido");
    registro_.GravaArquivoXML(chave, r.RetornoStr);
    dm_.Dados_Pedido(pedido.id, 0);
    // A receipt handed to the printer once (stage ExtratoImpresso) may have come out whole or
    // cut: it is never printed again by itself. Under ChavePendente the return file is out too.
    const bool retornoGravado = pedido.etapa == static_cast<char>(EtapaEnvio::ChavePendente);
    const bool impresso = retornoGravado || pedido.etapa == static_cast<char>(EtapaEnvio::ExtratoImpresso);
    if (!impresso) {
        GravaEtapa(Conexao(), pedido.id, EtapaEnvio::ExtratoImpresso, r.mensagemRetorno);
        try {
            sat.ImprimirExtratoResumido();
        } catch (const std::exception& e) {
            dm_.ctx.Ui().ShowMessage(e.what());
        }
    }
    const std::string semNome = retornoGravado ? std::string() : SemNomeDeRetorno(dm_);
    if (!retornoGravado && semNome.empty()) registro_.GravaArquivoRetornoSAT("6000", r.mensagemRetorno);
    ApagaEtapa(Conexao(), pedido.id);
    if (!semNome.empty())
        log_("Pedido " + Numero(pedido.id) + " concluído sem arquivo de retorno (chave " + chave +
             "): " + semNome);
    log_("Recuperado o pedido: " + Numero(pedido.id) + " (chave " + chave + ", " + origem +
         (impresso ? "; extrato já impresso" : "") + ")");
}

void TRecuperacaoSAT::RegravaRetorno(const Pendente& pedido) {
    dm_.Dados_Pedido(pedido.id, 0);
    const std::string semNome = SemNomeDeRetorno(dm_);
    if (!semNome.empty()) {
        ApagaEtapa(Conexao(), pedido.id);
        log_("Pedido " + Numero(pedido.id) + " concluído sem arquivo de retorno (chave " + pedido.chave +
             "): " + semNome);
        return;
    }
    // Written already when the database went away between the file and the end of the stage: the
    // front end must not get its verdict twice.
    if (!registro_.ArquivoRetornoGravado("6000", pedido.mensagem))
        registro_.GravaArquivoRetornoSAT("6000", pedido.mensagem);
    ApagaEtapa(Conexao(), pedido.id);
    log_("Arquivo de retorno gravado do pedido: " + Numero(pedido.id) + " (chave " + pedido.chave + ")");
}

void TRecuperacaoSAT::MarcaReenvio(const Pendente& pedido, const std::string& motivo) {
    MarcaAEnviar(Conexao(), pedido.id, 0, motivo);
    log_("Pedido a reenviar: " + Numero(pedido.id) + " (" + motivo + ")");
}

int TRecuperacaoSAT::ProximoPedidoAReenviar() {
    return ProximoAEnviar(Conexao(), dm_.PAFECF.gCaixa, dm_.ctx.idEmpresa);
}

}  // namespace issuing
