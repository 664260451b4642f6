#include <exception>
#include <string>

#include "monitor/core/ModulosMonitor.h"
#include "monitor/core/MonitorSAT.h"

namespace monitor {

namespace {

// The modules after the connection's, on the connection just published in the context.
std::unique_ptr<ModulosMonitor> CompletaModulos(db::Contexto& ctx, std::unique_ptr<db::DataModules> dados) {
    auto modulos = std::make_unique<ModulosMonitor>();
    modulos->dados = std::move(dados);
    if (!modulos->dados->PAFECF) modulos->pafecfVazio = std::make_unique<settings::TFuncoesPAF>();

    // Each module's creation step shows its own errors and leaves the module
    // usable; anything that escapes one is shown and start-up goes on.
    settings::TFuncoesPAF& pafecf = modulos->PAFECF();
    modulos->zarvell = std::make_unique<records::TDmZarvell>(ctx, pafecf);
    try {
        modulos->auxiliar = std::make_unique<records::TDmAuxiliar>();
    } catch (const std::exception& e) {
        ctx.Ui().ShowError(e.what());
    }
    modulos->posto = std::make_unique<records::TDmPosto>();
    try {
        modulos->clientes = std::make_unique<records::TDmClientes>();
    } catch (const std::exception& e) {
        ctx.Ui().ShowError(e.what());
    }
    modulos->produtos = std::make_unique<records::TDmProdutos>(ctx, &pafecf);
    modulos->zarvell->LigaProdutos(*modulos->produtos);
    modulos->fiscal = std::make_unique<issuing::TDmFiscal>();
    return modulos;
}

}  // namespace

std::unique_ptr<ModulosMonitor> CriaModulos(db::Contexto& ctx, const std::filesystem::path& pastaPrograma) {
    auto dados = db::CreateDataModules(ctx, pastaPrograma);
    if (!dados) return nullptr;
    return CompletaModulos(ctx, std::move(dados));
}

std::unique_ptr<ModulosMonitor> RecriaModulos(db::Contexto& ctx, const std::filesystem::path& pastaPrograma) {
    return CompletaModulos(
        ctx, db::CreateDataModules(ctx, pastaPrograma, db::TDmConexao::Reopen(ctx, pastaPrograma)));
}

bool ConexaoPerdida(const db::Contexto& ctx) {
    return ctx.conexao != nullptr && ctx.conexao->Lost();
}

std::string BancoDeDados(const db::Contexto& ctx) {
    return ctx.conexao != nullptr ? ctx.conexao->Params().database : std::string();
}

}  // namespace monitor
