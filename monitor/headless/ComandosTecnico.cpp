/*
 * Runs the technician's --pendentes and --reenviar commands on a MonitorSAT. ListaPendentes turns
 * MonitorSAT::Pendentes into a fixed-width table on `saida`. ReenviaPedido runs the start-up
 * sequence, then MonitorSAT::Reenvia, and maps the Reenvio flags to an exit status.
 */
#include "monitor/headless/ComandosTecnico.h"

#include <exception>
#include <ostream>

#include "issuing/recuperacao/EtapaEnvio.h"
#include "monitor/core/MonitorSAT.h"
#include "monitor/headless/SemJanela.h"
#include "platform/core/NumberFormat.h"

namespace monitor {

namespace {

// A stage value outside the listed cases reads "?".
const char* Situacao(char etapa) {
    switch (static_cast<issuing::EtapaEnvio>(etapa)) {
        case issuing::EtapaEnvio::Reenviar:
            return "aguarda envio";
        case issuing::EtapaEnvio::AguardaCorrecao:
            return "recusado";
        case issuing::EtapaEnvio::Enviando:
            return "em envio";
        case issuing::EtapaEnvio::ExtratoImpresso:
            return "emitido, retorno pendente";
        case issuing::EtapaEnvio::ChavePendente:
            return "emitido, chave pendente";
        case issuing::EtapaEnvio::CopiaPendente:
            return "emitido, cópia pendente";
        case issuing::EtapaEnvio::Importando:
            return "importando";
    }
    return "?";
}

// Pads with spaces up to `largura` and never cuts. Coluna("123", 11) is "123" plus eight spaces,
// while a 12-character text stays whole and pushes the rest of its row to the right.
std::string Coluna(std::string texto, std::size_t largura) {
    if (texto.size() < largura) texto.append(largura - texto.size(), ' ');
    return texto;
}

}  // namespace

int ListaPendentes(MonitorSAT& monitor, std::ostream& saida, std::ostream& erros) {
    std::vector<issuing::Pendencia> pendencias;
    try {
        pendencias = monitor.Pendentes();
    } catch (const std::exception& e) {
        erros << "Não foi possível ler os pedidos pendentes: " << e.what() << "\n";
        return kSaidaInicioFalhou;
    }
    if (pendencias.empty()) {
        saida << "Nenhum pedido aguardando envio, recusado ou em envio neste caixa.\n";
        return kSaidaNormal;
    }
    saida << Coluna("NUMERO", 11) << Coluna("DATA", 11) << Coluna("SITUACAO", 26) << Coluna("CODIGO", 7)
          << "MENSAGEM\n";
    for (const issuing::Pendencia& p : pendencias) {
        saida << Coluna(p.numDav, 11) << Coluna(rtl::FormatDateTime("dd/mm/yyyy", p.dataPedido), 11)
              << Coluna(Situacao(p.etapa), 26) << Coluna(p.codigo, 7) << p.mensagem << "\n";
    }
    return kSaidaNormal;
}

// The checks run in this order. falhou gives kSaidaCicloFalhou. No refused sale gives
// kSaidaNadaAReenviar. A ProcessarPedido that did not finish gives kSaidaCicloFalhou. A finished
// one gives kSaidaNormal only with return code 6000, and kSaidaNaoAutorizado otherwise.
int ReenviaPedido(MonitorSAT& monitor, const std::string& numero, std::ostream& erros) {
    // Sent from here only when no monitor serves this terminal: two would share its device.
    if (!monitor.FormShow()) return monitor.CaixaOcupado() ? kSaidaCaixaOcupado : kSaidaInicioFalhou;
    const MonitorSAT::Reenvio reenvio = monitor.Reenvia(numero);
    if (reenvio.falhou) return kSaidaCicloFalhou;
    if (!reenvio.encontrado) {
        erros << "O pedido " << numero
              << " não está recusado neste caixa (veja --pendentes): nada foi enviado.\n";
        return kSaidaNadaAReenviar;
    }
    if (!reenvio.concluido) return kSaidaCicloFalhou;
    return reenvio.codigoDeRetorno == 6000 ? kSaidaNormal : kSaidaNaoAutorizado;
}

}  // namespace monitor
