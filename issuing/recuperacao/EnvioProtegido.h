#pragma once
// One sale sent to the SAT device so that a stop of the program at any point
// leaves a trace to settle: before the call, the session number it will carry
// is committed in the sale header (PEDIDO.NUMEROSESSAO) with the stage
// Enviando, and the SAT component sends with exactly that number. The
// processing cycle then reports the stages it completes; what a stop leaves
// open, TRecuperacaoSAT settles by asking the device about that session.
//
// Usage, around EnviarDadosVenda:
//   TEnvioProtegido envio(conexao, fiscal.FiscalSAT1, idPedido);
//   fiscal.FiscalSAT1.EnviarDadosVenda();
//   envio.Respondido(fiscal.FiscalSAT1.Resposta());
//   ... on 6000: key, answer, receipt, then envio.ExtratoImpresso(message);
//   ... the return file, then envio.Concluido();

#include <functional>
#include <string>

namespace db {
class Connection;
}
namespace sat {
class TFiscalSAT;
class TFiscalSATResposta;
}  // namespace sat

namespace issuing {

class TEnvioProtegido {
  public:
    // Draws the session with the component's own draw, again while another
    // header already holds that number (so that asking the device about it
    // can only find this sale), and commits it. A database error reaches the
    // caller before anything was sent.
    TEnvioProtegido(db::Connection& conexao, sat::TFiscalSAT& sat, int idPedido);
    // Gives the component its own session numbers back.
    ~TEnvioProtegido();
    TEnvioProtegido(const TEnvioProtegido&) = delete;
    TEnvioProtegido& operator=(const TEnvioProtegido&) = delete;

    int Sessao() const { return sessao_; }

    // A SAT shared through a hub refuses, before the device sees the call, a
    // session number another terminal used lately (sat/device/SATEmRede.h).
    // Draws and commits another number for the next command; false once the
    // draws allowed for one sale are spent.
    bool NovaSessaoSeDeOutroCaixa(const sat::TFiscalSATResposta& resposta);

    // The authorised sale's key, answer and receipt are done: only the return
    // file is left, written with `mensagemRetorno` if a stop comes first.
    void ExtratoImpresso(const std::string& mensagemRetorno);

    // The device's answer, right after the call. A hub that gave no answer
    // (sat/device/SATEmRede.h) leaves the outcome to the recovery, like a
    // stop. An answer to this very session that refuses the content marks the
    // sale refused (it waits to be corrected, code and message kept); one
    // that says the device did not take the sale (busy, blocked) marks it to
    // be sent again by the next cycle. Either way the session is cleared: the
    // device made no coupon of it. An answer that carries another session, no
    // code or an unknown one leaves the sale to the recovery, which asks the
    // device what became of the session.
    void Respondido(const sat::TFiscalSATResposta& resposta);

    // The return file is written: an authorised sale whose header has its key
    // is finished.
    void Concluido();

    // After Respondido: the answer settles nothing (another session, no code,
    // no fields); the recovery asks the device and the front end gets the final
    // verdict later, so its return file now says "pending".
    bool Pendente() const { return pendente_; }

  private:
    db::Connection& conexao_;
    sat::TFiscalSAT& sat_;
    int idPedido_;
    int sessao_ = 0;
    bool usada_ = false;
    int sorteiosExtras_ = 0;
    bool autorizada_ = false;
    bool pendente_ = false;
    std::function<void(int&)> anterior_;
};

}  // namespace issuing
