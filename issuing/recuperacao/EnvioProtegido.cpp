#include "issuing/recuperacao/EnvioProtegido.h"

#include <cstdint>

#include "data/recordset/Connection.h"
#include "issuing/recuperacao/DesfechoEnvio.h"
#include "issuing/recuperacao/EtapaEnvio.h"
#include "sat/device/FiscalSAT.h"
#include "sat/device/FiscalSATResposta.h"
#include "sat/device/SATEmRede.h"

namespace issuing {

namespace {

// A bound, not an expectation: with a million numbers a free one comes at once.
constexpr int kSorteiosMaximos = 20;

int SorteiaSessaoLivre(db::Connection& conexao, sat::TFiscalSAT& sat) {
    for (int sorteio = 1;; ++sorteio) {
        sat.GerarnumeroSessao();
        const int sessao = sat.numeroSessao();
        if (sorteio == kSorteiosMaximos ||
            conexao.Select("select first 1 1 from pedido where numerosessao = ?", {std::int64_t{sessao}})
                .rows.empty())
            return sessao;
    }
}

}  // namespace

TEnvioProtegido::TEnvioProtegido(db::Connection& conexao, sat::TFiscalSAT& sat, int idPedido)
    : conexao_(conexao), sat_(sat), idPedido_(idPedido) {
    sessao_ = SorteiaSessaoLivre(conexao_, sat_);
    // The stage first: a stop between the two leaves a sale the device never
    // saw, which the recovery sends again.
    GravaEtapa(conexao_, idPedido_, EtapaEnvio::Enviando);
    conexao_.Execute("update pedido set numerosessao = ? where id = ?",
                     {std::int64_t{sessao_}, std::int64_t{idPedido_}});
    anterior_ = sat_.OnGetNumeroSessao;
    // The next command (the sale) carries the committed number; later ones
    // draw as before.
    sat_.OnGetNumeroSessao = [this](int& numero) {
        if (!usada_) {
            usada_ = true;
            numero = sessao_;
        } else if (anterior_) {
            anterior_(numero);
        }
    };
}

TEnvioProtegido::~TEnvioProtegido() {
    sat_.OnGetNumeroSessao = anterior_;
}

bool TEnvioProtegido::NovaSessaoSeDeOutroCaixa(const sat::TFiscalSATResposta& resposta) {
    if (!sat::SessaoDeOutroCaixa(resposta) || resposta.numeroSessao != sessao_ ||
        sorteiosExtras_ >= kSorteiosMaximos)
        return false;
    ++sorteiosExtras_;
    // The device never saw the refused number: replacing it in the header
    // leaves nothing of it for the recovery to ask about.
    sessao_ = SorteiaSessaoLivre(conexao_, sat_);
    conexao_.Execute("update pedido set numerosessao = ? where id = ?",
                     {std::int64_t{sessao_}, std::int64_t{idPedido_}});
    usada_ = false;
    return true;
}

void TEnvioProtegido::ExtratoImpresso(const std::string& mensagemRetorno) {
    GravaEtapa(conexao_, idPedido_, EtapaEnvio::ExtratoImpresso, mensagemRetorno);
}

void TEnvioProtegido::Respondido(const sat::TFiscalSATResposta& resposta) {
    autorizada_ = resposta.codigoDeRetorno == 6000;
    if (sat::SemRespostaDoHub(resposta)) return;
    // Only an answer to this very session says what became of it; any other
    // leaves the sale to the recovery, which asks the device.
    pendente_ = !autorizada_;
    if (resposta.numeroSessao != sessao_) return;
    switch (ClassificaResposta(resposta.codigoDeRetorno)) {
        case DesfechoEnvio::Recusada:
            pendente_ = false;
            MarcaRecusada(conexao_, idPedido_, resposta.codigoDeRetorno, resposta.mensagemRetorno);
            break;
        case DesfechoEnvio::TentarDepois:
            pendente_ = false;
            MarcaAEnviar(conexao_, idPedido_, resposta.codigoDeRetorno, resposta.mensagemRetorno);
            break;
        case DesfechoEnvio::Autorizada:
        case DesfechoEnvio::Incerto:
            break;
    }
}

void TEnvioProtegido::Concluido() {
    if (!autorizada_) return;
    // A key the header did not get (its update failed and was only shown)
    // leaves the sale to the recovery, which records it from the device.
    ConcluiSeRegistrado(conexao_, idPedido_);
}

}  // namespace issuing
