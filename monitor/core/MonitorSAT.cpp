#include "monitor/core/MonitorSAT.h"

#include <exception>
#include <string>

#include "data/recordset/LibraryState.h"
#include "data/ui/user_interface.h"
#include "issuing/configuracao/ConfiguracaoSAT.h"
#include "issuing/empresa/CarregaDadosEmpresa.h"
#include "monitor/core/EstadoMonitor.h"
#include "monitor/core/ModulosMonitor.h"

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

bool MonitorSAT::Reconecta() {
    if (!ConexaoPerdida()) return true;
    const std::string banco = BancoDeDados();
    std::unique_ptr<ModulosMonitor> novos;
    try {
        novos = RecriaModulos(estado_->pastaPrograma);
    } catch (const std::exception& erro) {
        ui::Current().ShowError("Sem conexão com o banco de dados " + banco + ": " + erro.what() +
                                "\nO monitor tentará reconectar no próximo ciclo.");
        estado_->visor.MostraInforma("Aguardando...");
        return false;
    }
    // What refers to the lost modules goes before them, and they go whole, in the reverse order
    // of their creation, as at the program's end; the new connection is already the shared one.
    ModulosMonitor& modulos = estado_->modulos;
    std::filesystem::path pasta = estado_->pastaPrograma;
    VisorMonitor& visor = estado_->visor;
    const OpcoesMonitor opcoes = estado_->opcoes;
    estado_.reset();
    {
        ModulosMonitor perdidos = std::move(modulos);
        modulos = std::move(*novos);
    }
    estado_ = std::make_unique<Estado>(modulos, std::move(pasta), visor, opcoes);
    visor.AdicionaLinha("Reconectado ao banco de dados: " + BancoDeDados());
    return true;
}

void MonitorSAT::MostraErro(const std::exception& erro) {
    if (ConexaoPerdida()) {
        ui::Current().ShowError("Conexão com o banco de dados " + BancoDeDados() +
                                " perdida: " + erro.what() + "\nO monitor vai reconectar no próximo ciclo.");
    } else {
        ui::Current().ShowError(erro.what());
    }
}

void MonitorSAT::AbreVendas(int idPedido) {
    records::TDmZarvell& zarvell = *estado_->modulos.zarvell;
    zarvell.Dados_Pedido(idPedido, 0);
    zarvell.Dados_PedidoItens(idPedido);
    zarvell.Dados_PedidoFP(idPedido, false);
}

bool MonitorSAT::FormShow() {
    if (!Reconecta()) return false;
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
        MostraErro(e);
        return false;
    }
}

}  // namespace monitor
