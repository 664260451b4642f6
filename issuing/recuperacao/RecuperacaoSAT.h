#pragma once
// Settles the sales that a stop of the program left between the hand-off file,
// the SAT device and the shop's records: a sale stored in part (removed, so
// that its file, still in `txt`, is imported whole), a coupon the device authorised but the database never
// got, a sale the device never authorised, a return file never written. It
// asks the device what became of each committed session (ConsultarNumeroSessao)
// and records an authorised coupon exactly as the processing cycle records a
// 6000 answer; a sale the device does not know, or refused, is marked to be
// sent again with a new session through the cycle's own send path
// (ProximoPedidoAReenviar). Only the sales of this terminal and the current
// company; running it again records nothing twice.

#include <functional>
#include <set>
#include <string>

#include "issuing/recuperacao/EtapaEnvio.h"

namespace records {
class TDmZarvell;
}

namespace issuing {

class TDmFiscal;
class TRegistroSAT;

class TRecuperacaoSAT {
  public:
    // One log line (UTF-8) for the monitor's log.
    using Registro = std::function<void(const std::string& linha)>;

    // The modules and the recorder must outlive this object. The terminal is
    // dm.PAFECF.gCaixa, the company and the connection of the module's context.
    TRecuperacaoSAT(records::TDmZarvell& dm, TDmFiscal& fiscal, TRegistroSAT& registro, Registro log);

    // Settles what is open; the number of sales settled (recorded, marked to
    // be sent again, given their return file, or removed as an import a stop
    // cut short). A sale the device cannot be asked about now (SAT not
    // initialised, busy, an answer without code) stays as it is for the next
    // run, with a log line. Leaves the sale record sets
    // open empty when it used them. Never throws: a database error is logged.
    int Recupera();

    // The next sale of this terminal marked to be sent (again); 0 when there
    // is none. The mark stays until the send commits its session, so a stop
    // before that leaves the sale to send; the cycle takes it off a sale that
    // cannot be made into a CF-e, which is then not tried every cycle.
    int ProximoPedidoAReenviar();

  private:
    using Pendente = EnvioAberto;
    int RecuperaPendentes();
    int DesfazImportacoes();
    bool Acerta(const Pendente& pedido);
    bool AcertaEnvio(const Pendente& pedido);
    bool GuardaCopia(const Pendente& pedido);
    void RegistraAutorizado(const Pendente& pedido, const std::string& origem);
    bool RespostaGuardada(const std::string& chave);
    // The key (and time) of the device's last coupon when no sale has it; "" when the database
    // knows it or the device issued none.
    std::string UltimoCupomDesconhecido();
    void RegravaRetorno(const Pendente& pedido);
    void MarcaReenvio(const Pendente& pedido, const std::string& motivo);

    db::Connection& Conexao() const;

    records::TDmZarvell& dm_;
    TDmFiscal& fiscal_;
    TRegistroSAT& registro_;
    Registro log_;
    // Sales whose resend an unknown coupon stopped, told in a box once per run.
    std::set<int> avisados_;
};

}  // namespace issuing
