// The technician's commands on the monitor core: the sales that wait at this
// terminal, and the resend of a refused one.
#include <exception>
#include <string>

#include "data/settings/FuncoesPAF.h"
#include "issuing/recuperacao/EtapaEnvio.h"
#include "issuing/recuperacao/ObjetosDoMonitor.h"
#include "monitor/core/EstadoMonitor.h"
#include "sat/device/FiscalSAT.h"

namespace monitor {

// Reloads the company row and sets Ctx().idEmpresa from its ID before the listing, so the result
// holds the pending sales of that company at this terminal's gCaixa. Exceptions pass to the
// caller.
std::vector<issuing::Pendencia> MonitorSAT::Pendentes() {
    records::TDmZarvell& zarvell = *estado_->modulos.zarvell;
    zarvell.Dados_Empresa();
    Ctx().idEmpresa = static_cast<std::int32_t>(zarvell.CdsEmpresa.FieldByName("ID").AsInteger());
    issuing::ConfereObjetosDoMonitor(*Ctx().conexao, BancoDeDados(Ctx()));
    return issuing::Pendencias(*Ctx().conexao, zarvell.PAFECF.gCaixa, Ctx().idEmpresa);
}

MonitorSAT::Reenvio MonitorSAT::Reenvia(const std::string& numDav) {
    Estado& e = *estado_;
    sat::TFiscalSAT& sat = e.modulos.fiscal->FiscalSAT1;
    Reenvio reenvio;
    try {
        const int id =
            issuing::Reenvia(*Ctx().conexao, numDav, e.modulos.zarvell->PAFECF.gCaixa, Ctx().idEmpresa);
        // Zero means issuing::Reenvia found no sale to resend, and the result goes back without
        // encontrado being set.
        if (id == 0) return reenvio;
        reenvio.encontrado = true;
        e.visor.AdicionaLinha("Pedido reenviado: " + std::to_string(id) + " (número " + numDav + ")");
        e.sIDPedido = id;
        // Cleared so that the code copied below comes from this send, not from an earlier one.
        sat.Resposta().Clear();
        reenvio.concluido = ProcessarPedido();
        reenvio.codigoDeRetorno = sat.Resposta().codigoDeRetorno;
    } catch (const std::exception& erro) {
        MostraErro(erro);
        e.visor.MostraInforma("Aguardando...");
        reenvio.falhou = true;
    }
    return reenvio;
}

}  // namespace monitor
