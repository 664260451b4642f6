#pragma once

#include <filesystem>
#include <memory>

#include "data/db/ClientDataSet.h"
#include "data/db/DmConexao.h"
#include "data/settings/FuncoesPAF.h"

namespace monitor {

// The data modules the program creates at start, in their order. The
// application owns them for the whole run; destruction closes the connection.
struct DataModules {
    std::unique_ptr<db::TDmConexao> conexao;
    std::unique_ptr<db::TClientDataSet> tabelaAbastecimentos;
    std::unique_ptr<db::TClientDataSet> tabelaBicos;
    std::unique_ptr<settings::TFuncoesPAF> PAFECF;
};

// Creates the connection and the work module's settings. Returns nullptr when
// the connection could not be opened (the person has been told why).
std::unique_ptr<DataModules> CreateDataModules(const std::filesystem::path& executableDirectory);

}  // namespace monitor
