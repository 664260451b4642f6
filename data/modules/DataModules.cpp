#include "data/modules/DataModules.h"

#include <exception>

#include "data/modules/FuncoesPAFBancoDb.h"
#include "data/modules/InMemoryTables.h"
#include "data/recordset/LibraryState.h"
#include "data/ui/user_interface.h"
#include "platform/core/ExecutablePath.h"

namespace db {

std::unique_ptr<DataModules> CreateDataModules(const std::filesystem::path& executableDirectory) {
    auto conexao = TDmConexao::Create(executableDirectory);
    if (!conexao) return nullptr;
    return CreateDataModules(executableDirectory, std::move(conexao));
}

std::unique_ptr<DataModules> CreateDataModules(const std::filesystem::path& executableDirectory,
                                               std::unique_ptr<TDmConexao> conexao) {
    auto modules = std::make_unique<DataModules>();
    modules->conexao = std::move(conexao);

    // The work module's start-up: an error ends this module's steps, is shown,
    // and the program goes on, as the other modules do not depend on them.
    try {
        modules->tabelaAbastecimentos = CriaTabelaAbastecimentos();
        modules->tabelaBicos = CriaTabelaBicos();
        modules->PAFECF = std::make_unique<settings::TFuncoesPAF>(BancoFuncoesPAF(*modules->tabelaBicos),
                                                                  executableDirectory);
        modules->PAFECF->LeArquivoINI();
        // Windows names end in ".exe"; the module name is the file name without it.
        gNomeModulo = platform::ExecutablePath().stem().string();
    } catch (const std::exception& e) {
        ui::Current().ShowError(e.what());
    }
    return modules;
}

}  // namespace db
