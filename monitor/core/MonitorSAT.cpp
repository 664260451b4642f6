#include "monitor/core/MonitorSAT.h"

#include <exception>
#include <string>

#include "data/recordset/LibraryState.h"
#include "data/ui/user_interface.h"
#include "issuing/configuracao/ConfiguracaoSAT.h"
#include "issuing/empresa/CarregaDadosEmpresa.h"
#include "monitor/core/EstadoMonitor.h"

namespace monitor {

MonitorSAT::MonitorSAT(ModulosMonitor& modulos, std::filesystem::path pastaPrograma, VisorMonitor& visor,
                       OpcoesMonitor opcoes)
    : estado_(std::make_unique<Estado>(modulos, std::move(pastaPrograma), visor, opcoes)) {}

MonitorSAT::~MonitorSAT() = default;

bool MonitorSAT::SatInicializado() const {
    return estado_->modulos.fiscal->FiscalSAT1.Inicializado();
}

std::int32_t MonitorSAT::sIDPedido() const {
    return estado_->sIDPedido;
}

void MonitorSAT::Informa(const char* texto) {
    estado_->visor.MostraInforma(texto);
    ui::Current().ProcessMessages();
}

void MonitorSAT::AbreVendas(int idPedido) {
    records::TDmZarvell& zarvell = *estado_->modulos.zarvell;
    zarvell.Dados_Pedido(idPedido, 0);
    zarvell.Dados_PedidoItens(idPedido);
    zarvell.Dados_PedidoFP(idPedido, false);
}

bool MonitorSAT::FormShow() {
    ModulosMonitor& m = estado_->modulos;
    records::TDmZarvell& zarvell = *m.zarvell;
    sat::TFiscalSAT& sat = m.fiscal->FiscalSAT1;
    const bool jaInicializado = sat.Inicializado();
    try {
        m.produtos->Dados_Produto(0);
        AbreVendas(0);
        zarvell.Dados_FormaPagto();
        m.produtos->Dados_NCM();
        zarvell.Dados_Empresa();

        db::gIDEmpresa = static_cast<std::int32_t>(zarvell.CdsEmpresa.FieldByName("ID").AsInteger());
        zarvell.Dados_Config(db::gIDEmpresa);
        issuing::CarregaDadosEmpresa(zarvell, *m.produtos, m.config, *m.fiscal);
        estado_->visor.MostraStatus(0, "Empresa: " + std::to_string(db::gIDEmpresa) + " - " +
                                           zarvell.CdsEmpresa.FieldByName("RAZAO_SOCIAL").AsString());

        // The component refuses a new model while initialised and reads its
        // library settings only when initialised: a later showing switches it
        // off first and on again below, with the settings just loaded.
        sat.DesInicializar();
        issuing::AjustaFiscalSAT(zarvell, m.config, *m.fiscal, estado_->pastaPrograma);
        issuing::ConfiguraRedeSAT(m.config, *m.fiscal);
        issuing::PrepararImpressao(zarvell, m.config, *m.fiscal, estado_->pastaPrograma);
        sat.Inicializar();
        estado_->visor.MostraStatus(1, sat.Inicializado() ? "SAT Inicializado" : "SAT não Inicializado");
        // A coupon the device issued while the last run was stopping is recorded now.
        estado_->recuperacao.Recupera();
        return true;
    } catch (const std::exception& e) {
        // The panel must not keep claiming a component this showing switched off.
        if (jaInicializado && !sat.Inicializado()) estado_->visor.MostraStatus(1, "SAT não Inicializado");
        ui::Current().ShowError(e.what());
        return false;
    }
}

}  // namespace monitor
