#pragma once

#include "data/settings/FuncoesPAF.h"

namespace db {
class TClientDataSet;
}

namespace settings {

// The database needs of TFuncoesPAF::LeArquivoINI served by the shared
// connection db::gConexao: the first CONFIG_PDV row, db::ContaBicos, and the
// in-memory nozzle table `tabelaBicos` (made by db::CriaTabelaBicos), which is
// not owned and must outlive the settings object.
FuncoesPAFBanco BancoFuncoesPAF(db::TClientDataSet& tabelaBicos);

}  // namespace settings
