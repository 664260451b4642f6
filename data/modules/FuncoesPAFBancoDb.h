#pragma once

#include "data/settings/FuncoesPAF.h"

namespace db {

class TClientDataSet;

// The database needs of TFuncoesPAF::LeArquivoINI served by the shared
// connection gConexao: the first CONFIG_PDV row, ContaBicos, and the
// in-memory nozzle table `tabelaBicos` (made by CriaTabelaBicos), which is
// not owned and must outlive the settings object.
settings::FuncoesPAFBanco BancoFuncoesPAF(TClientDataSet& tabelaBicos);

}  // namespace db
