#pragma once

#include <filesystem>
#include <memory>

#include "data/modules/DmConexao.h"
#include "data/recordset/ClientDataSet.h"
#include "data/settings/FuncoesPAF.h"

namespace db {

// The data modules the program creates at start, in their order. The
// application owns them for the whole run; destruction closes the connection.
struct DataModules {
    std::unique_ptr<TDmConexao> conexao;
    std::unique_ptr<TClientDataSet> tabelaAbastecimentos;
    std::unique_ptr<TClientDataSet> tabelaBicos;
    std::unique_ptr<settings::TFuncoesPAF> PAFECF;
};

// Creates the connection (published in ctx) and the work module's settings. Returns nullptr when
// the connection could not be opened (the person has been told why).
std::unique_ptr<DataModules> CreateDataModules(Contexto& ctx,
                                               const std::filesystem::path& executableDirectory);
// The same around a connection module already opened (TDmConexao::Reopen).
std::unique_ptr<DataModules> CreateDataModules(Contexto& ctx,
                                               const std::filesystem::path& executableDirectory,
                                               std::unique_ptr<TDmConexao> conexao);

}  // namespace db
