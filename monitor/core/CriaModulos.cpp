#include <exception>
#include <string>

#include "data/recordset/LibraryState.h"
#include "data/ui/user_interface.h"
#include "monitor/core/ModulosMonitor.h"
#include "monitor/core/MonitorSAT.h"

namespace monitor {

namespace {

// The modules after the connection's, on the connection just published in gConexao.
std::unique_ptr<ModulosMonitor> CompletaModulos(std::unique_ptr<db::DataModules> dados) {
    auto modulos = std::make_unique<ModulosMonitor>();
    modulos->dados = std::move(dados);
    if (!modulos->dados->PAFECF) modulos->pafecfVazio = std::make_unique<settings::TFuncoesPAF>();

    // Each module's creation step shows its own errors and leaves the module
    // usable; anything that escapes one is shown and start-up goes on.
    settings::TFuncoesPAF& pafecf = modulos->PAFECF();
    modulos->zarvell = std::make_unique<records::TDmZarvell>(pafecf);
    try {
        modulos->auxiliar = std::make_unique<records::TDmAuxiliar>();
    } catch (const std::exception& e) {
        ui::Current().ShowError(e.what());
    }
    modulos->posto = std::make_unique<records::TDmPosto>();
    try {
        modulos->clientes = std::make_unique<records::TDmClientes>();
    } catch (const std::exception& e) {
        ui::Current().ShowError(e.what());
    }
    modulos->produtos = std::make_unique<records::TDmProdutos>(&pafecf);
    modulos->zarvell->LigaProdutos(*modulos->produtos);
    modulos->fiscal = std::make_unique<issuing::TDmFiscal>();
    return modulos;
}

}  // namespace

std::unique_ptr<ModulosMonitor> CriaModulos(const std::filesystem::path& pastaPrograma) {
    auto dados = db::CreateDataModules(pastaPrograma);
    if (!dados) return nullptr;
    return CompletaModulos(std::move(dados));
}

std::unique_ptr<ModulosMonitor> RecriaModulos(const std::filesystem::path& pastaPrograma) {
    return CompletaModulos(db::CreateDataModules(pastaPrograma, db::TDmConexao::Reopen(pastaPrograma)));
}

bool ConexaoPerdida() {
    return db::gConexao != nullptr && db::gConexao->Lost();
}

std::string BancoDeDados() {
    return db::gConexao != nullptr ? db::gConexao->Params().database : std::string();
}

}  // namespace monitor
