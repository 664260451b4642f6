#include "data/modules/DataModules.h"

#include <exception>

#include "data/modules/FuncoesPAFBancoDb.h"
#include "data/modules/InMemoryTables.h"
#include "platform/core/ExecutablePath.h"

namespace db {

std::unique_ptr<DataModules> CreateDataModules(Contexto& ctx,
                                               const std::filesystem::path& executableDirectory) {
    auto conexao = TDmConexao::Create(ctx, executableDirectory);
    if (!conexao) return nullptr;
    return CreateDataModules(ctx, executableDirectory, std::move(conexao));
}

std::unique_ptr<DataModules> CreateDataModules(Contexto& ctx,
                                               const std::filesystem::path& executableDirectory,
                                               std::unique_ptr<TDmConexao> conexao) {
    auto modules = std::make_unique<DataModules>();
    modules->conexao = std::move(conexao);

    // The work module's start-up: an error ends this module's steps, is shown,
    // and the program goes on, as the other modules do not depend on them.
    try {
        modules->tabelaAbastecimentos = CriaTabelaAbastecimentos();
        modules->tabelaBicos = CriaTabelaBicos();
        modules->PAFECF = std::make_unique<settings::TFuncoesPAF>(BancoFuncoesPAF(ctx, *modules->tabelaBicos),
                                                                  executableDirectory);
        modules->PAFECF->LeArquivoINI();
        // Windows names end in ".exe"; the module name is the file name without it.
        ctx.nomeModulo = platform::ExecutablePath().stem().string();
    } catch (const std::exception& e) {
        ctx.Ui().ShowError(e.what());
    }
    return modules;
}

}  // namespace db
