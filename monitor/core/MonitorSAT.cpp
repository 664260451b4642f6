#include "monitor/core/MonitorSAT.h"

#include <exception>
#include <string>

#include "data/firebird/FirebirdError.h"
#include "data/recordset/Connection.h"
#include "issuing/configuracao/ConfiguracaoSAT.h"
#include "issuing/empresa/CarregaDadosEmpresa.h"
#include "issuing/recuperacao/ObjetosDoMonitor.h"
#include "monitor/core/EstadoMonitor.h"
#include "monitor/core/ModulosMonitor.h"

namespace monitor {

MonitorSAT::MonitorSAT(ModulosMonitor& modulos, std::filesystem::path pastaPrograma, VisorMonitor& visor,
                       OpcoesMonitor opcoes)
    : estado_(std::make_unique<Estado>(modulos, std::move(pastaPrograma), visor, opcoes)) {}

MonitorSAT::~MonitorSAT() = default;

db::Contexto& MonitorSAT::Ctx() const {
    return estado_->modulos.Ctx();
}

bool MonitorSAT::SatInicializado() const {
    return estado_->modulos.fiscal->FiscalSAT1.Inicializado();
}

bool MonitorSAT::CaixaOcupado() const {
    return !estado_->caixaOcupado.empty();
}

std::int32_t MonitorSAT::sIDPedido() const {
    return estado_->sIDPedido;
}

void MonitorSAT::Informa(const char* texto) {
    estado_->visor.MostraInforma(texto);
    Ctx().Ui().ProcessMessages();
}

bool MonitorSAT::Reconecta() {
    if (!ConexaoPerdida(Ctx())) return true;
    const std::string banco = BancoDeDados(Ctx());
    std::unique_ptr<ModulosMonitor> novos;
    try {
        novos = RecriaModulos(Ctx(), estado_->pastaPrograma);
    } catch (const std::exception& erro) {
        Ctx().Ui().ShowError("Sem conexão com o banco de dados " + banco + ": " + erro.what() +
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
    visor.AdicionaLinha("Reconectado ao banco de dados: " + BancoDeDados(Ctx()));
    return true;
}

void MonitorSAT::MostraErro(const std::exception& erro) {
    if (ConexaoPerdida(Ctx())) {
        Ctx().Ui().ShowError("Conexão com o banco de dados " + BancoDeDados(Ctx()) +
                             " perdida: " + erro.what() + "\nO monitor vai reconectar no próximo ciclo.");
    } else {
        Ctx().Ui().ShowError(erro.what());
    }
}

void MonitorSAT::AbreVendas(int idPedido) {
    records::TDmZarvell& zarvell = *estado_->modulos.zarvell;
    zarvell.Dados_Pedido(idPedido, 0);
    zarvell.Dados_PedidoItens(idPedido);
    zarvell.Dados_PedidoFP(idPedido, false);
}

bool MonitorSAT::TomaCaixa() {
    Estado& e = *estado_;
    const std::string caixa = e.modulos.PAFECF().gCaixa;
    bool tomado = false;
    try {
        tomado = e.trava.Toma(caixa, Ctx().idEmpresa);
    } catch (const db::FirebirdError& erro) {
        // The hold's own attachment is the first to meet a server that went away: the shared
        // connection is asked too, so that the loss is shown as such and the next cycle reconnects.
        if (erro.ConnectionLost()) Ctx().conexao->Select("select 1 from rdb$database");
        throw;
    }
    if (tomado) {
        if (!e.caixaOcupado.empty())
            e.visor.AdicionaLinha("Caixa " + caixa + " livre: este monitor passa a atendê-lo.");
        e.caixaOcupado.clear();
        return true;
    }
    if (e.trava.Ocupante() != e.caixaOcupado) {
        e.caixaOcupado = e.trava.Ocupante();
        e.visor.AdicionaLinha(e.caixaOcupado);
        e.visor.MostraStatus(1, "Caixa " + caixa + " em uso por outro monitor SAT");
    }
    return false;
}

bool MonitorSAT::FormShow() {
    return Inicia(false);
}

void MonitorSAT::CarregaEmpresa() {
    ModulosMonitor& m = estado_->modulos;
    records::TDmZarvell& zarvell = *m.zarvell;
    m.produtos->Dados_Produto(0);
    AbreVendas(0);
    zarvell.Dados_FormaPagto();
    m.produtos->Dados_NCM();
    zarvell.Dados_Empresa();

    Ctx().idEmpresa = static_cast<std::int32_t>(zarvell.CdsEmpresa.FieldByName("ID").AsInteger());
    zarvell.Dados_Config(Ctx().idEmpresa);
    issuing::CarregaDadosEmpresa(zarvell, *m.produtos, m.config, *m.fiscal);
    estado_->visor.MostraStatus(0, "Empresa: " + std::to_string(Ctx().idEmpresa) + " - " +
                                       zarvell.CdsEmpresa.FieldByName("RAZAO_SOCIAL").AsString());
}

bool MonitorSAT::Inicia(bool repetida) {
    if (!Reconecta()) return false;
    ModulosMonitor& m = estado_->modulos;
    records::TDmZarvell& zarvell = *m.zarvell;
    sat::TFiscalSAT& sat = m.fiscal->FiscalSAT1;
    const bool jaInicializado = sat.Inicializado();
    try {
        // Nothing below may meet a missing table half-way (the terminal's hold, the recovery).
        issuing::ConfereObjetosDoMonitor(*Ctx().conexao, BancoDeDados(Ctx()));
        CarregaEmpresa();

        // The component refuses a new model while initialised and reads its
        // library settings only when initialised: a later showing switches it
        // off first and on again below, with the settings just loaded.
        sat.DesInicializar();
        // Another monitor on this terminal would take this one's sales for a
        // stop's leftovers and ask the device about sessions it has in flight.
        if (!TomaCaixa()) return false;
        issuing::AjustaFiscalSAT(zarvell, m.config, *m.fiscal, estado_->pastaPrograma);
        issuing::ConfiguraRedeSAT(m.config, *m.fiscal);
        issuing::PrepararImpressao(zarvell, m.config, *m.fiscal, estado_->pastaPrograma);
        sat.Inicializar();
        estado_->visor.MostraStatus(1, sat.Inicializado() ? "SAT Inicializado" : "SAT não Inicializado");
        // A coupon the device issued while the last run was stopping is recorded now.
        estado_->recuperacao.Recupera();
        estado_->erroInicio.clear();
        return true;
    } catch (const std::exception& e) {
        // The panel must not keep claiming a component this showing switched off.
        if ((jaInicializado || repetida) && !sat.Inicializado())
            estado_->visor.MostraStatus(1, "SAT não Inicializado");
        const bool jaMostrado = repetida && estado_->erroInicio == e.what();
        estado_->erroInicio = e.what();
        if (!jaMostrado) MostraErro(e);
        return false;
    }
}

}  // namespace monitor
